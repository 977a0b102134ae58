#pragma once

#include <QOpenGLWidget>
#include <memory>
#include <mutex>

#include "base_view/common/control/gl_frame_painter.h"
#include "base_view/common/control/render_stats.h"

/// What the OpenGL video views share: it holds the newest frame, uncopied, and redraws it at
/// every repaint. Frames come from any thread; the rest runs on the GUI thread.
class GLVideoWidget : public QOpenGLWidget {
  Q_OBJECT

 public:
  explicit GLVideoWidget(QWidget* parent);
  ~GLVideoWidget() override;

 signals:
  void sigPaintYUV();

 public slots:
  void slotPaintYUV();

 protected:
  struct Placement {
    bool fit;
    bool mirror;
    float scaling;
  };

  virtual GLFramePainter::Layout frame_layout() const { return GLFramePainter::Layout::kI420; }
  virtual Placement placement() const = 0;
  /// GUI thread, before each repaint that a frame or a drop asked for.
  virtual void FrameHeld(bool /*held*/) {}

  /// False for a frame of another layout, which is dropped.
  bool ShowFrame(std::unique_ptr<taurel::VideoFrame> frame);
  void DropFrame();
  void RequestRepaint();

  bool event(QEvent* event) override;
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;

 private:
  void ReleasePainter();
  void Hold(std::shared_ptr<const taurel::VideoFrame> frame);

  RenderStats stats_{this};
  std::unique_ptr<GLFramePainter> painter_;
  QMetaObject::Connection context_ending_;
  std::mutex mutex_;  // Guards frame_. Painting takes a reference and never blocks the decoder.
  std::shared_ptr<const taurel::VideoFrame> frame_;
};
