/*
 * Joins the OpenGL video widget to the feed layer. Frames go from RenderView to the widget, and
 * the overrides answer it from the layer's flags and report whether a picture shows.
 */
#pragma once

#include "base_view/common/control/gl_video_widget.h"
#include "base_view/common/control/render_layer.h"

/// The OpenGL layer for I420 frames.
class RenderLayerGL2 : public WidgetRenderLayer<GLVideoWidget> {
 public:
  explicit RenderLayerGL2(QWidget* parent = nullptr) : WidgetRenderLayer(parent) {}
  ~RenderLayerGL2() override;

  void RenderView(std::unique_ptr<taurel::VideoFrame> frame) override;
  void UpdateRenderView() override { RequestRepaint(); }

 protected:
  Placement placement() const override { return {is_share_, need_mirror_, scaling_}; }
  void FrameHeld(bool held) override { NoteShowsPicture(held); }
  void DropPicture() override {
    // The frame goes first, as NoteShowsPicture may run a handler at once.
    DropFrame();
    NoteShowsPicture(false);
  }
  void hideEvent(QHideEvent* event) override;
};

/// The OpenGL layer for RGBA frames.
class RenderLayerGL : public RenderLayerGL2 {
 public:
  using RenderLayerGL2::RenderLayerGL2;
  ~RenderLayerGL() override;

 protected:
  GLFramePainter::Layout frame_layout() const override { return GLFramePainter::Layout::kRgba; }
};
