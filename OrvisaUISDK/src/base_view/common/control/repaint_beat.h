#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

/// Repaints the video widgets that have a new picture all on one beat: a window full of them is then painted
/// and flushed once a beat, and the GUI thread wakes once a beat rather than once a frame of each. The beat
/// comes twice for each picture of the fastest video shown, so that each picture stays for whole beats and
/// none waits more than half its time, and no faster than a screen refreshes: cameras send 20 pictures a
/// second and shares fewer, so it is mostly 25 ms, while a 60 Hz beat would repaint for nothing half the
/// time.
class RepaintBeat : public QObject {
 public:
  using Milliseconds = std::chrono::milliseconds;
  static constexpr Milliseconds kShortestPeriod{16};
  static constexpr Milliseconds kLongestPeriod{25};

  /// GUI thread. The beat of the running application.
  static RepaintBeat& Instance();

  /// Any thread. True when nobody has asked for the next beat yet: the caller must then have `Schedule`
  /// called on the GUI thread. Until the beat, everybody else is told false.
  static bool Claim() { return !claimed_.exchange(true); }
  /// GUI thread. Runs each member's callback at the next beat.
  void Schedule();

  /// GUI thread. `key` identifies the member for `Leave`; its callback runs at every beat, and must neither
  /// join nor leave. `frame_interval`, if given, tells how far apart the member's pictures come now, or zero
  /// when none are coming.
  void Join(const void* key, std::function<void()> on_beat,
            std::function<Milliseconds()> frame_interval = {});
  void Leave(const void* key);

  /// GUI thread. The time between beats, from the members' intervals.
  Milliseconds period() const;

 private:
  struct Member {
    const void* key;
    std::function<void()> on_beat;
    std::function<Milliseconds()> frame_interval;
  };

  explicit RepaintBeat(QObject* application);
  void Beat();

  static inline std::atomic<bool> claimed_{false};
  QTimer timer_;
  std::vector<Member> members_;
};
