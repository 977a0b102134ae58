#pragma once

#include <QWidget>
#include <string>

class QLabel;

namespace client_mirel {

class CallButton;

/// What the user sees and hears of one status of a failed call.
struct CallFailure {
  /// A status that the SDK does not know has no text.
  static CallFailure Of(const std::string& status);

  const char* status;
  const char* text_key;
  const char* sound;
  bool offers_recall = false;
};

/// The reason why a call failed, above the recall and close buttons. Each button works once.
class VoipCallerFailedDownFormUI : public QWidget {
  Q_OBJECT

 public:
  VoipCallerFailedDownFormUI();

  void setStatus(const CallFailure& failure);

 signals:
  void signalClickClose();
  void signalClickRecall();

 private:
  QLabel* const label_;
  CallButton* const recall_;
};

}  // namespace client_mirel
