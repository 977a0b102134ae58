#pragma once

#include <QString>

#include "base_view/variant.h"

class QWidget;

namespace client_mirel {

class ApplySpeakToastUI;
class MeetingRecordingPanelUI;
class ToastUI;

/// The three notices that float over the top of the meeting window, kept clear of one another.
/// The window owns their widgets.
class WindowNotices {
 public:
  /// Toasts are centred over `centre`, a widget inside `window`.
  WindowNotices(QWidget* window, QWidget* centre);

  void showToast(const VariantPtr& toast);
  /// Only the first call shows it.
  void showRecordingNotice();
  void showApplyToast(const QString& name, long count);
  void hideApplyToast();
  void arrange();

 private:
  QWidget* const window_;
  QWidget* const centre_;
  ToastUI* const toast_;
  MeetingRecordingPanelUI* recording_notice_ = nullptr;
  ApplySpeakToastUI* apply_toast_ = nullptr;
};

}  // namespace client_mirel
