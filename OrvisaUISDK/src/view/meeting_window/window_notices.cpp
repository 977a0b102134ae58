/*
 * Places the floating notices so that they do not overlap. Each call that shows one ends in
 * arrange, which works out the places afresh from the current sizes; a resized window therefore
 * needs another arrange. The recording notice keeps its fixed place, the application notice gives
 * way to it, and the toast gives way to both.
 */
#include "view/meeting_window/window_notices.h"

#include "base_view/common/control/toast_ui.h"
#include "view/controls/meeting_recording_panel_ui.h"
#include "view/member_panel/apply_speak_toast_ui.h"

namespace client_mirel {
namespace {

constexpr QPoint kRecordingNoticePlace(262, 48);
constexpr int kApplyToastTop = 53;
/// Within the centre.
constexpr int kToastTop = 52;
constexpr int kGap = 8;

/// Moves `notice` down until it is clear of `other`.
void Dodge(QWidget* notice, const QWidget* other) {
  // Comparing geometries works because the notices share one parent. QRect's bottom is the last
  // row inside, so a notice at 48 with height 40 ends at 87 and sends the other to 95.
  if (other && !other->isHidden() && other->geometry().intersects(notice->geometry())) {
    notice->move(notice->x(), other->geometry().bottom() + kGap);
  }
}

}  // namespace

WindowNotices::WindowNotices(QWidget* window, QWidget* centre)
    : window_(window), centre_(centre), toast_(new ToastUI(window)) {}

void WindowNotices::showToast(const VariantPtr& toast) {
  toast_->showToast(toast);
  arrange();
}

void WindowNotices::showRecordingNotice() {
  if (recording_notice_) return;
  recording_notice_ = new MeetingRecordingPanelUI(window_);
  recording_notice_->move(kRecordingNoticePlace);
  recording_notice_->startShow();
  arrange();
}

void WindowNotices::showApplyToast(const QString& name, long count) {
  if (!apply_toast_) apply_toast_ = new ApplySpeakToastUI(window_);
  apply_toast_->setApplyUserName(name);
  apply_toast_->setApplyUserCount(count);
  apply_toast_->startShow();
  arrange();
}

void WindowNotices::hideApplyToast() {
  if (apply_toast_) apply_toast_->hide();
}

void WindowNotices::arrange() {
  if (apply_toast_) {
    apply_toast_->move((window_->width() - apply_toast_->width()) / 2, kApplyToastTop);
    Dodge(apply_toast_, recording_notice_);
  }
  // The application notice is settled by now, so the toast dodges its final place and not an
  // outdated one.
  toast_->move(centre_->mapTo(window_, {(centre_->width() - toast_->width()) / 2, kToastTop}));
  Dodge(toast_, recording_notice_);
  Dodge(toast_, apply_toast_);
}

}  // namespace client_mirel
