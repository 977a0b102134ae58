#pragma once

#include "base_view/common/control/feed_binding.h"
#include "base_view/common/control/gl_video_widget.h"
#include "rtcsdk/render_view.h"

/// A stand-alone I420 view that goes black when it is bound to another client. Frames arrive on
/// an engine thread; the binding operations are for the GUI thread.
class VideoRenderControl : public GLVideoWidget, public OVRTCMediaSdk::OVRTCRenderView {
 public:
  explicit VideoRenderControl(QWidget* parent = nullptr) : GLVideoWidget(parent) {}
  ~VideoRenderControl() override;

  void BindFeedClient(OVFeedClient* client);
  void BindFeedClientWithoutPlay(OVFeedClient* client) { binding_.Hold(client); }
  OVFeedClient* GetWidgetFeedClient() const { return binding_.client(); }
  /// Toggles mirroring; only one's own camera is ever mirrored.
  void SetMirror();

  void RenderView(std::unique_ptr<taurel::VideoFrame> frame) override;
  void UpdateRenderView() override { RequestRepaint(); }

 protected:
  Placement placement() const override;

 private:
  FeedBinding binding_{this};
  bool own_camera_ = false;
  bool is_share_ = false;
  bool mirror_ = false;
};
