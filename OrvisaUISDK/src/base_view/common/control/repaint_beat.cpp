#include "base_view/common/control/repaint_beat.h"

#include <QCoreApplication>
#include <algorithm>

RepaintBeat& RepaintBeat::Instance() {
  // Each application runs its timers on its own thread.
  static QPointer<RepaintBeat> beat;
  if (!beat) beat = new RepaintBeat(QCoreApplication::instance());
  return *beat;
}

RepaintBeat::RepaintBeat(QObject* application) : QObject(application) {
  // A claim of an application that has ended is never answered.
  claimed_ = false;
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.callOnTimeout(this, &RepaintBeat::Beat);
}

void RepaintBeat::Schedule() {
  if (timer_.isActive()) return;
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  const Milliseconds every = period();
  timer_.start(every - now % every);
}

void RepaintBeat::Join(const void* key, std::function<void()> on_beat,
                       std::function<Milliseconds()> frame_interval) {
  members_.push_back({key, std::move(on_beat), std::move(frame_interval)});
}

void RepaintBeat::Leave(const void* key) {
  members_.erase(std::remove_if(members_.begin(), members_.end(),
                                [key](const auto& member) { return member.key == key; }),
                 members_.end());
  // The member may have claimed the beat and left before its request arrived.
  if (claimed_) Schedule();
}

RepaintBeat::Milliseconds RepaintBeat::period() const {
  Milliseconds shortest = 2 * kLongestPeriod;
  for (const auto& member : members_) {
    const Milliseconds interval = member.frame_interval ? member.frame_interval() : Milliseconds::zero();
    if (interval > Milliseconds::zero()) shortest = std::min(shortest, interval);
  }
  return std::clamp(shortest / 2, kShortestPeriod, kLongestPeriod);
}

void RepaintBeat::Beat() {
  // Whatever comes from now on claims the next beat, even if this one shows it.
  claimed_ = false;
  for (const auto& member : members_) member.on_beat();
}
