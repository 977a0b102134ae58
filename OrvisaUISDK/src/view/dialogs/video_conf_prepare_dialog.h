#pragma once

#include "base_view/common/control/tone_player.h"
#include "view/common/framed_window.h"
#include "view/common/widget_view.h"

class QLineEdit;

namespace client_mirel {

class CameraPreview;

class VideoConfPrepareDialogUI : public FramedWindow {
 public:
  enum Event : ViewEventCode {
    kSelfClose = 1017,  // type
    kDeclined = 1018,
    kShown = 1019,
    kJoin = 1020,  // ret, isMicMute, isCameraMute, startTitle
  };

  VideoConfPrepareDialogUI() : FramedWindow("VideoConfPrepareDialogUI", Kind::kDialog) {}

  void setupUi(VariantPtr value) override;
  void setAvatar(const QString& path);

 protected:
  void closeWindow() override;
  void hideEvent(QHideEvent* event) override;

 private:
  QHBoxLayout* newButtonRow(bool invitation, bool video);
  void join();
  void closeByItself();
  /// Stops the ring, its timer and the camera.
  void fallSilent();

  std::uint64_t type_ = 0;
  QString inviter_;
  bool joined_ = false;
  CameraPreview* preview_ = nullptr;
  QLineEdit* title_edit_ = nullptr;
  QPushButton* microphone_switch_ = nullptr;
  QPushButton* camera_switch_ = nullptr;
  QPushButton* join_button_ = nullptr;
  TonePlayer ring_;
  QTimer ring_timer_;
};

/// Asks how to join a meeting, or whether to follow an invitation. After "join" it stays open
/// until the loading screen replaces it.
class VideoConfPrepareDialog : public WidgetDialog<VideoConfPrepareDialogUI> {
 public:
  using View::create;
  void create(VariantPtr value) override;
  void notify(ViewEventCode code, VariantPtr value) override;
};

}  // namespace client_mirel
