#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

/// Repaints the video widgets that have a new picture all on one beat, as often as a screen does: a window
/// full of them is then painted and flushed once a beat, and the GUI thread wakes once a beat rather than
/// once a frame of each.
class RepaintBeat : public QObject {
 public:
  static constexpr std::chrono::milliseconds kPeriod{16};

  /// GUI thread. The beat of the running application.
  static RepaintBeat& Instance();

  /// Any thread. True when nobody has asked for the next beat yet: the caller must then have `Schedule`
  /// called on the GUI thread. Until the beat, everybody else is told false.
  static bool Claim() { return !claimed_.exchange(true); }
  /// GUI thread. Runs each member's callback at the next beat.
  void Schedule();

  /// GUI thread. `key` identifies the member for `Leave`; its callback runs at every beat, and must neither
  /// join nor leave.
  void Join(const void* key, std::function<void()> on_beat);
  void Leave(const void* key);

 private:
  explicit RepaintBeat(QObject* application);
  void Beat();

  static inline std::atomic<bool> claimed_{false};
  QTimer timer_;
  std::vector<std::pair<const void*, std::function<void()>>> members_;
};
