/*
 * Keeps a locked snapshot of a widget's state beside counters of its frames and paints. Observe()
 * refreshes the snapshot, which other threads read as a copy through widget() without touching the
 * QWidget. CountFrame() also decides when to log, so a widget that receives no frames logs
 * nothing, however often it paints.
 */
#include "base_view/common/control/render_stats.h"

#include <glog/logging.h>

#include <QWidget>

namespace {

constexpr std::chrono::milliseconds kLogPeriod{30000};
constexpr int kWidestSilentWidget = 640;

int64_t Milliseconds(RenderStats::Clock::duration duration) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

}  // namespace

void RenderStats::Observe(const QWidget& widget) {
  const WidgetState state{widget.size(), widget.devicePixelRatioF(), widget.isVisible(), widget.isEnabled(),
                          widget.updatesEnabled()};
  const std::lock_guard lock(mutex_);
  widget_ = state;
}

RenderStats::WidgetState RenderStats::widget() const {
  const std::lock_guard lock(mutex_);
  return widget_;
}

void RenderStats::CountFrame(QSize picture) {
  const std::lock_guard lock(mutex_);
  ++frames_received_;
  LogStatsLocked(picture);
}

void RenderStats::CountPaint(Clock::time_point started) {
  const std::lock_guard lock(mutex_);
  ++frames_painted_;
  paint_time_ += Clock::now() - started;
}

void RenderStats::LogStatsLocked(QSize picture) {
  const auto now = Clock::now();
  // Returning here resets nothing: a widget at most 640 wide goes on counting, and once it is
  // wider the next line covers the whole stretch, as DurationMs shows.
  if (now - period_start_ <= kLogPeriod || widget_.size.width() <= kWidestSilentWidget) return;
  // Whole milliseconds: 100 paints that took 250 ms together log 2. Without paints it is 0 rather
  // than a division by zero.
  const int64_t average = frames_painted_ ? Milliseconds(paint_time_) / frames_painted_ : 0;
  LOG(INFO) << "This: " << layer_ << ", PaintGLAvgMs:" << average << ", PaintedFrames:" << frames_painted_
            << ", OnFrames:" << frames_received_ << ", Frame:" << picture.width() << "x" << picture.height()
            << ", Widget:" << widget_.size.width() << "x" << widget_.size.height()
            << ", DurationMs:" << Milliseconds(now - period_start_) << ", visible:" << widget_.visible
            << ", enabled:" << widget_.enabled << ", updatesEnabled:" << widget_.updates_enabled;
  period_start_ = now;
  frames_received_ = 0;
  frames_painted_ = 0;
  paint_time_ = {};
}
