#pragma once

#include <QWidget>

class QLabel;

namespace client_mirel {

class CallButton;

enum VoipType { VoipTypeVideo = 0, VoipTypeVoice = 1 };

/// The tip line and the buttons of an incoming call. Each button works once.
class VoipCalleeFormUI : public QWidget {
  Q_OBJECT

 public:
  VoipCalleeFormUI();

  /// A video call can be answered with or without the camera, a voice call only without.
  void setVoipType(VoipType type);

 signals:
  void signalClickCancel();
  void signalClickVideo();
  void signalClickVoice();

 private:
  void slotClickVideo();

  VoipType type_ = VoipTypeVideo;
  QLabel* const tip_;
  CallButton* const answer_;
  CallButton* const voice_answer_;
};

}  // namespace client_mirel
