#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "base_view/variant.h"

class QLabel;

namespace client_mirel {

class CallButton;
struct DeviceSwitchLook;

/// The talk clock above the microphone, hang-up and camera buttons, which report to the call window.
class VoipMainTalkingFormUI : public QWidget {
 public:
  /// The buttons start disabled.
  VoipMainTalkingFormUI();

  void enterSuccess();
  void startTime();
  /// Takes "b_micro_open" and "b_camera_open".
  void updateInfo(const VariantPtr& devices);

  /// "hh:mm:ss", starting over after a day.
  static QString ClockText(std::chrono::milliseconds talk_time);

 private:
  struct Switch {
    const DeviceSwitchLook& look;
    CallButton* button = nullptr;
    bool open = true;
  };

  static void setOpen(Switch& device, bool open);
  static void flip(Switch& device);

  Switch microphone_;
  Switch camera_;
  CallButton* const hang_up_;
  QLabel* const clock_;
  QTimer clock_timer_{this};
  QElapsedTimer talk_time_;
};

}  // namespace client_mirel
