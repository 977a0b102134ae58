#include "Utils/ov_timer.h"

OVTimer::OVTimer(int interval_ms, bool repeat, const std::function<void()>& task, QObject* parent)
    : QTimer(parent), task_(task) {
  setInterval(interval_ms);
  setSingleShot(!repeat);
  connect(this, &QTimer::timeout, this, &OVTimer::DoIt);
}

void OVTimer::DoIt() { task_(); }
