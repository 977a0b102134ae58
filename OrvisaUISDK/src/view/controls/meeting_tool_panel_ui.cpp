/*
 * Drives the window and the plain switches of the host's panel. One table ties four checkboxes to
 * their events and starting values, and both setup and initialisation walk it. A user's toggle
 * goes out as an event, whereas most states that arrive are set with signals blocked, so that they
 * do not return as choices. The flags read by initButtons() decide which sections show, and
 * placePanel() turns them into a height and a position above the anchor.
 */
#include "view/controls/meeting_tool_panel_ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "base_view/common/control/px_red_point_button.h"
#include "manager/meeting_config_keys.h"
#include "view/common/payload_reader.h"
#include "view/controls/control_events.h"
#include "view/controls/window_link.h"

namespace client_mirel {
namespace {

using namespace tool_panel_event;

// `event_key` names the value in the event sent on a toggle, `start_key` the entry that
// initButtons() reads; the two differ for each switch.
struct Switch {
  QCheckBox* Ui_MeetingToolPanelUI::*box;
  ViewEventCode code;
  const char* event_key;
  const char* start_key;
};

constexpr Switch kSwitches[] = {
    {&Ui_MeetingToolPanelUI::checkbox_speaker, kSpeaker, "open_speaker", "meeting_type"},
    {&Ui_MeetingToolPanelUI::checkbox_auto_mute, kAutoMute, "member_automute", "new_member_no_voice"},
    {&Ui_MeetingToolPanelUI::checkbox_allow_invite, kAllowInvite, "allow_invite", "b_invite_other"},
    {&Ui_MeetingToolPanelUI::checkbox_allow_call, kAllowCall, "allow_call", "b_call_other"},
};

struct Heights {
  int no_live;
  int live_off;
  int live_for_all;
  int live_limited;
};
constexpr Heights kWithoutRecording{190, 235, 320, 350};
constexpr Heights kWithRecording{235, 285, 355, 385};
constexpr int kGapAboveAnchor = 20;

}  // namespace

// Blocks toggled(), whose handlers would send the new state out as if the user had chosen it.
void MeetingToolPanelUI::SetSilently(QCheckBox* box, bool checked) {
  const QSignalBlocker blocker(box);
  box->setChecked(checked);
}

void MeetingToolPanelUI::setupUi(VariantPtr /*value*/) {
  for (const Switch& row : kSwitches) {
    connect(form_.*row.box, &QCheckBox::toggled, this, [this, row](bool on) {
      sendSwitch(row.code, row.event_key, on);
      startTimer();
    });
  }
  connect(form_.locked_auto_mute, &QPushButton::clicked, this, &MeetingToolPanelUI::slotClickCheckAutoMute);
  connectBroadcast();
}

void MeetingToolPanelUI::initButtons(const VariantPtr& state) {
  for (const Switch& row : kSwitches) SetSilently(form_.*row.box, FlagOf(state, row.start_key));
  showRecording(FlagOf(state, "record_open"));
  live_link_ready_ = FlagOf(state, "live_open");
  SetSilently(form_.checkbox_live, live_link_ready_);

  live_enabled_ = FlagOf(state, "live_enable");
  record_enabled_ = FlagOf(state, "record_enable");
  form_.frame_live->setVisible(live_enabled_);
  form_.frame_record->setVisible(record_enabled_);
  form_.label_spliter_2->setVisible(live_enabled_ || record_enabled_);
  placePanel();
  padRangeTextAtSetup();
  // The box was set silently, so a broadcast already running needs this call to show its section,
  // announce itself and ask for its audience limits.
  if (form_.checkbox_live->isChecked()) slotClickLive(true);
}

void MeetingToolPanelUI::setPanelVisible(const VariantPtr& request) {
  const bool open = FlagOf(request, "panel_show");
  // A request to close that comes before the first opening must not set an anchor.
  if (open || anchor_) {
    anchor_ = QPoint(static_cast<int>(NumberOf(request, "panel_x")),
                     static_cast<int>(NumberOf(request, "panel_y")));
  }
  placePanel();
  open ? reopen() : setOpen(false);
}

// The size comes first because the position depends on height(). With anchor (708, 650), recording
// and live enabled and a broadcast for everybody, the height is 355 and the top 650 - 355 - 20 =
// 275. With recording alone it is 235 high and goes to (705, 397), nudge included.
void MeetingToolPanelUI::placePanel() {
  const Heights& heights = record_enabled_ ? kWithRecording : kWithoutRecording;
  const int live_on = rangeLimited() ? heights.live_limited : heights.live_for_all;
  const int with_live = form_.checkbox_live->isChecked() ? live_on : heights.live_off;
  setFixedSize(kWidth, live_enabled_ ? with_live : heights.no_live);
  if (!anchor_) return;
  const QPoint nudge = live_enabled_ ? QPoint() : QPoint(-3, record_enabled_ ? 2 : 0);
  move(*anchor_ - QPoint(0, height() + kGapAboveAnchor) + nudge);
}

void MeetingToolPanelUI::sendSwitch(ViewEventCode code, const char* key, bool on) {
  notifyView(code, MakeVariantMap({{key, on}}));
}

void MeetingToolPanelUI::slotClickCheckAutoMute() { window_link::ShowToast("meeting_apply_talk_cannot_set"); }

void MeetingToolPanelUI::updateRedPoint(const VariantPtr& badge) {
  form_.approval_button->setRedCount(static_cast<int>(NumberOf(badge, "red_point")));
}

// These two rights go back out even when unchanged: that is how a new host announces them.
void MeetingToolPanelUI::updateInviteOther(const VariantPtr& right) {
  // Set silently so that the line below sends the one event, whether or not the value changed.
  SetSilently(form_.checkbox_allow_invite, FlagOf(right, "can_invite"));
  sendSwitch(kAllowInvite, "allow_invite", form_.checkbox_allow_invite->isChecked());
}

void MeetingToolPanelUI::updateCallOther(const VariantPtr& right) {
  SetSilently(form_.checkbox_allow_call, FlagOf(right, "can_call_other"));
  sendSwitch(kAllowCall, "allow_call", form_.checkbox_allow_call->isChecked());
}

void MeetingToolPanelUI::updateSpeakerMeetingType(const VariantPtr& type) {
  SetSilently(form_.checkbox_speaker, FlagOf(type, "meeting_type"));
}

void MeetingToolPanelUI::updateNewMemberMute(const VariantPtr& rule) {
  SetSilently(form_.checkbox_auto_mute, FlagOf(rule, "new_member_mute"));
}

void MeetingToolPanelUI::setMircroMute(const VariantPtr& choice) {
  const bool must_apply = TextOf(choice, "cancel_mute").toStdString() == MeetingConfigKeys::kPolicyApply;
  form_.checkbox_auto_mute->setVisible(!must_apply);
  form_.locked_auto_mute->setVisible(must_apply);
  // Not silent, unlike the other updates: if the box was off, this sends kAutoMute; if it was
  // already on, nothing is sent.
  if (!must_apply) form_.checkbox_auto_mute->setChecked(true);
}

}  // namespace client_mirel
