#pragma once

#include <vector>

#include "Utils/ov_timer.h"
#include "view/common/framed_window.h"

class OVFeedClient;
class QComboBox;
class QProgressBar;

namespace client_mirel {

class VideoTile;

/// Chooses the camera, microphone and speaker of a running meeting. It belongs to the meeting
/// window and reports to that window's view. Created with {"meeting_publisher"}, which may be null.
class DeviceSettingsWindow : public FramedWindow {
 public:
  explicit DeviceSettingsWindow(QWidget* parent);

  void setupUi(VariantPtr value) override;
  void refillDevices();
  /// Lets go of the user's feed at once, and deletes the window later.
  void dismiss();

 protected:
  void closeWindow() override { dismiss(); }

 private:
  struct DeviceKind;
  struct DeviceChoice {
    const DeviceKind& kind;
    QComboBox* box;
  };

  QWidget* newPreview(OVFeedClient* publisher);
  QComboBox* newDeviceBox(const DeviceKind& kind);
  QWidget* newMirrorSwitch();
  QWidget* newSoundCheckSwitch();
  void refresh();

  static const DeviceKind kCamera;
  static const DeviceKind kMicrophone;
  static const DeviceKind kSpeaker;

  std::vector<DeviceChoice> choices_;
  QPointer<VideoTile> preview_;
  QProgressBar* meter_ = nullptr;
  QPushButton* speaker_test_ = nullptr;
  OVTimer refresh_timer_;
};

}  // namespace client_mirel
