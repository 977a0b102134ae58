/*
 * Presents an invited member who is absent, with a call button that gives way to an animation
 * during a ring. The member object holds the status, the deadline and the right to call; the row
 * draws itself from these and writes its own changes back, so they outlast a refresh. A click
 * stores a new deadline and starts the timer, and ringOut turns an unanswered call into a missed
 * one. Each outcome is also signalled to the outside.
 */
#include "view/member_panel/list_item_offline.h"

#include <QDateTime>
#include <algorithm>

#include "Utils/sdk_constants.h"
#include "base_view/common/control/sequence_img_control.h"
#include "base_view/style_sheets.h"
#include "base_view/view_helper.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

constexpr std::int64_t kRingSeconds = 30;
/// The deadline is the host's, and a timer counts its milliseconds in 32 bits.
constexpr std::int64_t kLongestRingSeconds = 2'000'000;
constexpr QSize kIconSize{20, 20};
constexpr QSize kStatusSize{41, 16};
constexpr int kWidestStatus = 68;
constexpr int kStatusPx = 10;

struct StatusLook {
  const char* text_key;
  const char* object_name;
};

// Any status other than calling or unanswered is shown as having left.
StatusLook LookOf(const std::string& accept_status) {
  if (accept_status == MeetingAcceptStatusCalling) return {"meeting_calling_1", "label_011"};
  if (accept_status == MeetingAcceptStatusOntAnswer) return {"meeting_no_answer", "label_012"};
  return {"meeting_left", "label_013"};
}

}  // namespace

ListItemOffline::ListItemOffline(QWidget* parent)
    : MemberRow("ListItemOffline", Presence::kInvited, parent),
      label_status_(NewLabel("label_011")),
      button_call_(NewStyledButton("button_call", {}, kIconSize)),
      animation_(new SequenceImgControl) {
  setTextWidth(kNarrowTexts);
  label_status_->setAlignment(Qt::AlignCenter);
  label_status_->setFixedSize(kStatusSize);
  animation_->SetAnimation(QPixmap("images/phone_calling.png"), 4, 300);
  animation_->setFixedSize(kIconSize);
  columns()->addWidget(label_status_);
  columns()->addSpacing(12);
  columns()->addWidget(button_call_);
  columns()->addWidget(animation_);
  columns()->addSpacing(2);
  animation_->hide();

  connect(button_call_, &QPushButton::clicked, this, &ListItemOffline::slotCallBtnClicked);
  ring_timer_.setSingleShot(true);
  connect(&ring_timer_, &QTimer::timeout, this, &ListItemOffline::ringOut);
}

void ListItemOffline::SetItem(OVFeedClient* client) {
  // An unbound row must not go on ringing for the member it showed before.
  if (!client) {
    ring_timer_.stop();
    setRinging(false);
  }
  MemberRow::SetItem(client);
}

void ListItemOffline::SetStatus(const OVFeedClient& client) {
  const StatusLook look = LookOf(client.acceptStatus);
  if (const QString text = Localized(look.text_key); text != label_status_->text()) {
    label_status_->setText(text);
    // The text gets 10 pixels of padding, within limits of 41 and 68: a text of 20 gives 41, one
    // of 45 gives 55, and one of 80 gives 68.
    const int needed = QFontMetrics(getTextFont(kStatusPx)).horizontalAdvance(text) + kStatusPx;
    label_status_->setFixedWidth(std::clamp(needed, kStatusSize.width(), kWidestStatus));
  }
  Restyle(label_status_, look.object_name);
  setRinging(client.acceptStatus == MeetingAcceptStatusCalling);
  button_call_->setEnabled(client.allowCallOthers);
}

void ListItemOffline::setRinging(bool ringing) {
  // Leaves a running animation alone when a refresh finds the state unchanged; it would otherwise
  // start over each time.
  if (animation_->isHidden() != ringing) return;
  button_call_->setVisible(!ringing);
  animation_->setVisible(ringing);
  if (ringing) {
    animation_->StartClockwise();
  } else {
    animation_->Stop();
  }
}

void ListItemOffline::SetTimer(const OVFeedClient& client) {
  // Stopped before the status is looked at, so a member who is no longer being called leaves no
  // timer behind.
  ring_timer_.stop();
  if (client.acceptStatus != MeetingAcceptStatusCalling) return;
  const std::int64_t deadline = client.memberValues[OVFeedClient::kCallDeadlineSeconds];
  const std::int64_t now = QDateTime::currentSecsSinceEpoch();
  // Both values are seconds since the epoch. A deadline of 1030 at time 1000 starts a timer of 30
  // seconds, while one of 1000 or earlier rings out within this call.
  if (deadline <= now) {
    ringOut();
  } else {
    ring_timer_.start(std::chrono::seconds(std::min(deadline - now, kLongestRingSeconds)));
  }
}

void ListItemOffline::ringOut() {
  OVFeedClient* client = GetClient();
  // The member may have answered since the last refresh.
  if (!client || client->acceptStatus != MeetingAcceptStatusCalling) return;
  // Written to the member as well, or the next refresh would show the call as still ringing.
  client->acceptStatus = MeetingAcceptStatusOntAnswer;
  SetStatus(*client);
  emit signalCallingOut();
}

void ListItemOffline::SetCallEnable(bool enabled) {
  OVFeedClient* client = GetClient();
  if (!client) return;
  // SetStatus takes the button's state from the member, so a change to the button alone would be
  // lost at the next refresh.
  client->allowCallOthers = enabled;
  button_call_->setEnabled(enabled);
}

void ListItemOffline::slotCallBtnClicked() {
  OVFeedClient* client = GetClient();
  if (!client) return;
  client->acceptStatus = MeetingAcceptStatusCalling;
  client->memberValues[OVFeedClient::kCallDeadlineSeconds] =
      QDateTime::currentSecsSinceEpoch() + kRingSeconds;
  // Has to follow the two assignments above: SetTimer returns early unless the status is calling,
  // and reads the deadline from the member.
  SetTimer(*client);
  emit signalCallSelf();
}

}  // namespace client_mirel
