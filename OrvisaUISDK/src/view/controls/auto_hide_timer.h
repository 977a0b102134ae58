#pragma once

#include <QTimer>
#include <functional>

namespace client_mirel {

/// Calls back once, six to seven seconds after the last activity. It runs from its construction.
class AutoHideTimer {
 public:
  explicit AutoHideTimer(std::function<void()> on_idle) {
    QObject::connect(&timer_, &QTimer::timeout, [this, on_idle = std::move(on_idle)] {
      if (ticks_left_ > 0 && --ticks_left_ == 0) on_idle();
    });
    timer_.start(kTick);
  }

  /// Cheap enough for every mouse movement.
  void noteActivity() { ticks_left_ = kIdleTicks; }
  /// For good.
  void stop() { timer_.stop(); }

 private:
  static constexpr std::chrono::milliseconds kTick{1000};
  static constexpr int kIdleTicks = 7;

  QTimer timer_;
  int ticks_left_ = kIdleTicks;
};

}  // namespace client_mirel
