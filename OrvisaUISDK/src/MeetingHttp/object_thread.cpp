#include "MeetingHttp/object_thread.h"

#include <QObject>
#include <QThread>
#include <mutex>

void RunOnThreadOf(QObject* object, std::function<void()> task) {
  if (object->thread() == QThread::currentThread()) return task();

  // Shows the hand-over to race detectors, which cannot see the lock of Qt's event queue.
  static std::mutex hand_over;
  const std::lock_guard posting(hand_over);
  QMetaObject::invokeMethod(object, [task = std::move(task)] {
    { const std::lock_guard posted(hand_over); }
    task();
  });
}
