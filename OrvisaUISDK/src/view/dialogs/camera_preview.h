#pragma once

#include <QFrame>
#include <memory>

class QCamera;
class QCameraViewfinder;

namespace client_mirel {

class Portrait;

/// The user's camera before there is a meeting; a portrait while it is off, absent or failing.
class CameraPreview : public QFrame {
 public:
  CameraPreview();
  ~CameraPreview() override;

  Portrait& portrait() const { return *portrait_; }
  /// Off releases the device, so that the meeting can open it.
  void setCameraOn(bool on);

 private:
  void showPicture(bool shown);

  Portrait* const portrait_;
  QCameraViewfinder* viewfinder_ = nullptr;
  std::unique_ptr<QCamera> camera_;
};

}  // namespace client_mirel
