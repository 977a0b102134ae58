/*
 * Shows who has applied to speak and leads to the list of applications. The caller sets the name,
 * then the count, which measures the finished texts and fixes the width, and then calls startShow.
 * Both the link and the close button end by hiding the notice, which can be filled and shown again
 * later.
 */
#include "view/member_panel/apply_speak_toast_ui.h"

#include <algorithm>

#include "base_view/utility/i18n/text_format.h"
#include "view/common/form_parts.h"
#include "view/controls/control_events.h"
#include "view/controls/window_link.h"

namespace client_mirel {
namespace {

constexpr std::size_t kMaxCountBytes = 127;
constexpr int kWidestName = 300;

// Pixels: beside_name is the room for everything except the name, before_link the gap between the
// sentence and the link.
struct Spacing {
  int beside_name;
  int before_link;
};
constexpr Spacing kOneApplicant{218, 32};
constexpr Spacing kSeveralApplicants{226, 12};

}  // namespace

ApplySpeakToastUI::ApplySpeakToastUI(QWidget* parent) : QWidget(parent) {
  setupUi();
  // An explicitly hidden child stays hidden when its parent is shown, so the notice waits for
  // startShow.
  hide();
}

void ApplySpeakToastUI::setupUi() {
  setObjectName("ApplySpeakToastUI");
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Without this attribute a plain QWidget subclass would not paint the background from its style
  // sheet.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#ApplySpeakToastUI{border: 0px; background-color:rgba(69,72,74,0.90);border-radius:8px;}");
  setFixedHeight(52);

  label_user_ = NewLabel("label_026_1");
  label_apply_speak_ = NewLabel("label_026_1");
  QPushButton* link = NewStyledButton("link_btn", Localized("meeting_go_to_processing"));
  link->setStyleSheet(
      "font:14px; color:#3296FA; background-color:rgba(0, 0, 0, 0); border:none; outline:none");
  QPushButton* close_button = NewStyledButton("button_close", {}, {16, 16});

  auto* row = NewRow(this, {18, 0, 12, 0});
  row->addWidget(label_user_);
  row->addSpacing(6);
  row->addWidget(label_apply_speak_, 1);
  row->addWidget(link);
  row->addSpacing(12);
  row->addWidget(close_button);

  connect(close_button, &QPushButton::clicked, this, &ApplySpeakToastUI::slotClickClose);
  connect(link, &QPushButton::clicked, this, &ApplySpeakToastUI::slotClickLink);
}

void ApplySpeakToastUI::setApplyUserName(const QString& name) {
  // A name of any length would push the link out of the window.
  label_user_->ensurePolished();
  // The measuring needs the font from the style sheet, hence the polishing first; with another
  // font the cut at 300 pixels would fall in the wrong place.
  label_user_->setText(label_user_->fontMetrics().elidedText(name, Qt::ElideRight, kWidestName));
}

void ApplySpeakToastUI::setApplyUserCount(long count) {
  // A count of one or less adds no number, so the sentence directly follows the name.
  const std::string several = count > 1 ? FormatText(LocalizedUtf8("meeting_apply_people_count"),
                                                     {std::to_string(count)}, kMaxCountBytes)
                                        : "";
  const Spacing spacing = count > 1 ? kSeveralApplicants : kOneApplicant;
  label_apply_speak_->setText(QString::fromStdString(several) + Localized("meeting_apply_speak"));
  label_apply_speak_->setContentsMargins(0, 0, spacing.before_link, 0);

  ensurePolished();
  // Makes the layout drop its remembered sizes, so that sizeHint below counts the new text and
  // margin. A 60-pixel name with one applicant then gives 60 + 218 = 278, or the size hint if that
  // is larger.
  layout()->invalidate();
  const int name_width = label_user_->fontMetrics().horizontalAdvance(label_user_->text());
  // The usual width suits Chinese; other languages need more.
  setFixedWidth(std::max(name_width + spacing.beside_name, sizeHint().width()));
}

void ApplySpeakToastUI::startShow() {
  show();
  raise();
}

void ApplySpeakToastUI::slotClickLink() {
  using namespace window_link;
  // The tab is chosen before the list is asked to appear, so that it opens on the applications.
  NotifyChild(child_view::kRight, member_panel_event::kSelectApplyTab);
  NotifyWindow(window_event::kShowMemberList);
  hide();
}

}  // namespace client_mirel
