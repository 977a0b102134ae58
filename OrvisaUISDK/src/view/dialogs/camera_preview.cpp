/*
 * Switches between a portrait and a live viewfinder, opening a fresh camera each time it is turned
 * on and dropping it when turned off.
 */
#include "view/dialogs/camera_preview.h"

#include <QCamera>
#include <QCameraInfo>
#include <QCameraViewfinder>

#include "view/common/form_parts.h"
#include "view/common/portrait.h"

namespace client_mirel {

CameraPreview::CameraPreview() : portrait_(new Portrait) {
  setObjectName("frame_preview");
  portrait_->setDiameter(88);
  NewColumn(this)->addWidget(portrait_, 0, Qt::AlignCenter);
}

CameraPreview::~CameraPreview() { setCameraOn(false); }

void CameraPreview::setCameraOn(bool on) {
  // Disconnected first, so that the old camera can no longer change what is shown. This also runs
  // when turning on, which restarts a running camera.
  if (camera_) {
    camera_->disconnect(this);
    camera_->unload();
    camera_.reset();
  }
  showPicture(false);
  if (!on || QCameraInfo::availableCameras().isEmpty()) return;

  if (!viewfinder_) layout()->addWidget(viewfinder_ = new QCameraViewfinder);
  camera_ = std::make_unique<QCamera>();
  camera_->setViewfinder(viewfinder_);
  connect(camera_.get(), &QCamera::errorOccurred, this, [this] { showPicture(false); });
  // Catches an error raised before the connection above existed; later ones arrive through the
  // signal.
  showPicture(camera_->error() == QCamera::NoError);
  camera_->start();
}

void CameraPreview::showPicture(bool shown) {
  portrait_->setVisible(!shown);
  if (viewfinder_) viewfinder_->setVisible(shown);
}

}  // namespace client_mirel
