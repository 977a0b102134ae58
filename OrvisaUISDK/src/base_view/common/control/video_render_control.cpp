/*
 * Connects a video widget to one client's feed: binding settles the share and mirror flags, which
 * placement() passes on with the current pixel ratio.
 */
#include "base_view/common/control/video_render_control.h"

#include "Model/feed_client.h"

VideoRenderControl::~VideoRenderControl() { binding_.Hold(nullptr); }

void VideoRenderControl::BindFeedClient(OVFeedClient* client) {
  // Binding the same client again keeps its picture and any toggled mirroring. Null passes on, to
  // release the client and drop the frame.
  if (client && client == binding_.client()) return;
  binding_.Hold(nullptr);
  DropFrame();
  if (!client) return;
  binding_.Play(client, false);
  is_share_ = client->isShareScreen();
  own_camera_ = client->local && !is_share_;
  mirror_ = binding_.WantsMirror();
}

void VideoRenderControl::SetMirror() {
  if (own_camera_) mirror_ = !mirror_;
}

void VideoRenderControl::RenderView(std::unique_ptr<taurel::VideoFrame> frame) {
  ShowFrame(std::move(frame));
}

GLVideoWidget::Placement VideoRenderControl::placement() const {
  return {is_share_, mirror_, static_cast<float>(devicePixelRatioF())};
}
