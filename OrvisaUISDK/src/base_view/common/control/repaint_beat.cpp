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
  timer_.start(kPeriod - now % kPeriod);
}

void RepaintBeat::Join(const void* key, std::function<void()> on_beat) {
  members_.emplace_back(key, std::move(on_beat));
}

void RepaintBeat::Leave(const void* key) {
  members_.erase(std::remove_if(members_.begin(), members_.end(),
                                [key](const auto& member) { return member.first == key; }),
                 members_.end());
  // The member may have claimed the beat and left before its request arrived.
  if (claimed_) Schedule();
}

void RepaintBeat::Beat() {
  // Whatever comes from now on claims the next beat, even if this one shows it.
  claimed_ = false;
  for (const auto& member : members_) member.second();
}
