#include "base_view/common/control/render_layer_gl.h"

#include <QHideEvent>

// Each destructor unbinds for itself: a frame must not arrive while part of the layer is gone.
RenderLayerGL2::~RenderLayerGL2() { BindFeedClient(nullptr, false); }

RenderLayerGL::~RenderLayerGL() { BindFeedClient(nullptr, false); }

void RenderLayerGL2::RenderView(std::unique_ptr<taurel::VideoFrame> frame) {
  if (!frame) return;
  const QSize size(frame->width(), frame->height());
  if (!ShowFrame(std::move(frame))) return;
  frame_width_ = size.width();
  frame_height_ = size.height();
}

void RenderLayerGL2::hideEvent(QHideEvent* event) {
  // A window that is minimised keeps its picture for when it comes back.
  if (!event->spontaneous()) DropPicture();
  WidgetRenderLayer::hideEvent(event);
}
