#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace client_mirel {

class CallButton;

/// The calling text, which types itself out over and over, above the cancel button.
class VoipCallerFormUI : public QWidget {
  Q_OBJECT

 public:
  VoipCallerFormUI();

  /// Enables the button.
  void enterSuccess();
  /// Takes the calling text away for good.
  void stopTyping();

 signals:
  void signalClickCancel();

 private:
  void slotOnMeetingRefreshTimeOut();

  QLabel* const label_;
  CallButton* const cancel_;
  const QString calling_text_;
  QTimer refresh_timer_{this};
  int shown_count_ = 0;
};

}  // namespace client_mirel
