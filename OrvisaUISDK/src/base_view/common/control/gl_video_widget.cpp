/*
 * Holds the newest accepted frame behind a mutex and repaints from it. ShowFrame() stores a frame
 * and emits a signal, whose slot schedules the paint on the GUI thread; paintGL() then draws the
 * held frame through a painter that must be released while its OpenGL context still exists.
 */
#include "base_view/common/control/gl_video_widget.h"

#include <QOpenGLContext>

#include "taurel/video_frame.h"

GLVideoWidget::GLVideoWidget(QWidget* parent) : QOpenGLWidget(parent) {
  // The automatic connection queues the call when the signal is emitted outside the widget's
  // thread.
  connect(this, &GLVideoWidget::sigPaintYUV, this, &GLVideoWidget::slotPaintYUV);
}

GLVideoWidget::~GLVideoWidget() { ReleasePainter(); }

bool GLVideoWidget::ShowFrame(std::unique_ptr<taurel::VideoFrame> frame) {
  if (!frame || !GLFramePainter::Accepts(frame_layout(), *frame)) return false;
  stats_.CountFrame({frame->width(), frame->height()});
  Hold(std::move(frame));
  // A widget that is not visible still keeps the frame for its next paint.
  if (stats_.widget().visible) RequestRepaint();
  return true;
}

void GLVideoWidget::DropFrame() {
  Hold(nullptr);
  RequestRepaint();
}

void GLVideoWidget::Hold(std::shared_ptr<const taurel::VideoFrame> frame) {
  const std::lock_guard lock(mutex_);
  // The swap leaves the old frame in the parameter, so it is let go after the lock is released.
  frame_.swap(frame);
}

void GLVideoWidget::RequestRepaint() {
  if (stats_.BeginRepaintRequest()) emit sigPaintYUV();
}

void GLVideoWidget::slotPaintYUV() {
  stats_.EndRepaintRequest();
  update();
  std::unique_lock lock(mutex_);
  const bool held = frame_ != nullptr;
  // Unlocked first, so that an override of FrameHeld() may itself call DropFrame().
  lock.unlock();
  FrameHeld(held);
}

bool GLVideoWidget::event(QEvent* event) {
  stats_.Observe(*this);
  return QOpenGLWidget::event(event);
}

void GLVideoWidget::initializeGL() {
  painter_ = std::make_unique<GLFramePainter>(frame_layout());
  // Moving the widget to another window replaces its context and initialises it again.
  context_ending_ =
      connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GLVideoWidget::ReleasePainter);
}

void GLVideoWidget::ReleasePainter() {
  if (!painter_) return;
  // When the destructor calls this, it keeps the context's later end from reaching a half
  // destroyed widget.
  disconnect(context_ending_);
  makeCurrent();
  painter_.reset();
  doneCurrent();
}

void GLVideoWidget::resizeGL(int /*width*/, int /*height*/) { update(); }

void GLVideoWidget::paintGL() {
  if (!painter_) return;
  const auto started = RenderStats::Clock::now();
  painter_->Clear();
  std::unique_lock lock(mutex_);
  const auto frame = frame_;
  lock.unlock();
  if (!frame) return;

  const Placement place = placement();
  const QSize frame_size(frame->width(), frame->height());
  painter_->Draw(*frame, GLFramePainter::Viewport(frame_size, QSizeF(size()) * place.scaling, place.fit),
                 place.mirror);
  stats_.CountPaint(started);
}
