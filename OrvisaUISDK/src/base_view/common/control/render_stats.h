#pragma once

#include <QSize>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

class QWidget;

/// What a video widget's delivery thread may know of the widget, and the drawing statistics that
/// a large widget logs every 30 seconds. Thread-safe.
class RenderStats {
 public:
  using Clock = std::chrono::steady_clock;

  struct WidgetState {
    QSize size{0, 0};
    qreal pixel_ratio = 1;
    bool visible = false;
    bool enabled = true;
    bool updates_enabled = true;
  };

  explicit RenderStats(const void* layer) : layer_(layer) {}

  /// GUI thread: call it with each event of the widget.
  void Observe(const QWidget& widget);
  WidgetState widget() const;

  void CountFrame(QSize picture);
  void CountPaint(Clock::time_point started);

  /// False while an earlier repaint request has not reached the GUI thread.
  bool BeginRepaintRequest() { return !repaint_pending_.exchange(true); }
  void EndRepaintRequest() { repaint_pending_ = false; }

 private:
  void LogStatsLocked(QSize picture);

  const void* const layer_;
  std::atomic<bool> repaint_pending_{false};

  mutable std::mutex mutex_;  // Guards the rest.
  WidgetState widget_;
  Clock::time_point period_start_ = Clock::now();
  int64_t frames_received_ = 0;
  int64_t frames_painted_ = 0;
  Clock::duration paint_time_{};
};
