#include "base_view/guard_closure_performer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <mutex>
#include <unordered_map>

Q_DECLARE_METATYPE(std::function<void()>)

namespace client_mirel {

/// Lives in one thread; its signal carries closures there.
class GuardWithClosureSignal : public QObject {
  Q_OBJECT

 public:
  bool event(QEvent* event) override;

 signals:
  void Closure(const std::function<void()>& closure);
};

namespace {

std::mutex s_mutex;  // Guards the table. No closure runs under it.
std::unordered_map<std::thread::id, GuardWithClosureSignal*> s_thread_id_2_qobject;

void RunClosure(const std::function<void()>& closure) { closure(); }

}  // namespace

bool GuardWithClosureSignal::event(QEvent* event) {
  // The poster emits under this mutex. Passing through it shows the hand-over to race detectors,
  // which cannot see the lock of Qt's event queue.
  { const std::lock_guard lock(s_mutex); }
  return QObject::event(event);
}

std::thread::id TryToCreateQObjectOnThisThread() {
  const std::thread::id id = std::this_thread::get_id();
  const std::lock_guard lock(s_mutex);
  GuardWithClosureSignal*& relay = s_thread_id_2_qobject[id];
  if (!relay) {
    qRegisterMetaType<std::function<void()>>("std::function<void()>");
    relay = new GuardWithClosureSignal;
    QObject::connect(relay, &GuardWithClosureSignal::Closure, relay, &RunClosure, Qt::QueuedConnection);
  }
  return id;
}

void PerformClosureOnThread(std::thread::id target, const std::function<void()>& closure) {
  if (target == std::this_thread::get_id()) {
    closure();
    return;
  }
  const std::lock_guard lock(s_mutex);
  const auto relay = s_thread_id_2_qobject.find(target);
  if (relay != s_thread_id_2_qobject.end()) emit relay->second->Closure(closure);
}

void CleanupAllQObjects() {
  decltype(s_thread_id_2_qobject) relays;
  {
    const std::lock_guard lock(s_mutex);
    relays.swap(s_thread_id_2_qobject);
  }
  for (const auto& [id, relay] : relays) {
    QCoreApplication::removePostedEvents(relay, QEvent::MetaCall);
    // A deferred deletion needs an event loop, which this thread or an ended one may never run.
    const QThread* thread = relay->thread();
    if (!thread || thread == QThread::currentThread() || thread->isFinished()) {
      delete relay;
    } else {
      relay->deleteLater();
    }
  }
}

}  // namespace client_mirel

#include "guard_closure_performer.moc"
