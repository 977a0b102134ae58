/*
 * Carries a call screen from its start through a delayed exit to its disposal. Two flags steer
 * this: `ending_` lets a single exit through, while `disposed_` holds back events and the closing
 * of the window. The timers made here are children of the screen, so stopTimers finds them in the
 * object tree, the pending exit among them.
 */
#include "view/call/common/call_screen_ui.h"

#include <QIcon>

#include "base_view/common/control/toast_ui.h"
#include "base_view/common/control/window_drag.h"
#include "meeting_application/meeting_application.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

// Where the toast waits until its first message places it.
constexpr QPoint kToastStart(330, 138);

}  // namespace

CallScreenUI::CallScreenUI(const char* route_name, QWidget* parent)
    : BaseQtUI(parent), route_name_(route_name), toast_(new ToastUI(this)) {
  // The mini window is so small that a toast lies over its buttons.
  toast_->setAttribute(Qt::WA_TransparentForMouseEvents);
  toast_->move(kToastStart);
}

void CallScreenUI::placeToastIn(QWidget* parent) {
  // setParent hides the toast and puts it at (0, 0) of the new parent, so its position has to be
  // set again.
  toast_->setParent(parent);
  toast_->move(kToastStart);
  toast_->raise();
}

void CallScreenUI::becomeWindow(Qt::WindowFlags extra_flags) {
  setObjectName(route_name_);
  setWindowFlags(Qt::FramelessWindowHint | extra_flags);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowIcon(QIcon(kCallWindowIcon));
  setFixedSize(kCallWindowSize);
  MakeDraggable(this);
}

void CallScreenUI::delayDispose() {
  // Raising `ending_` as well makes a later exitAfter return false. An exit that is already
  // pending is stopped below, and its last words are not run.
  ending_ = disposed_ = true;
  tones_.stop();
  stopTimers();
}

void CallScreenUI::stopTimers() {
  for (QTimer* timer : findChildren<QTimer*>()) timer->stop();
}

void CallScreenUI::send(ViewEventCode code, VariantPtr value) const {
  if (!disposed_) notifyView(code, std::move(value));
}

void CallScreenUI::showToast(const VariantPtr& message) { toast_->showToast(message); }

void CallScreenUI::showNotice(const char* key, std::chrono::milliseconds duration) {
  showToast(MakeVariantMap(
      {{"messageType", false}, {"message", LocalizedUtf8(key)}, {"delay_ms", duration.count()}}));
}

// Each call adds a timer that lives as long as the screen, so a repeated wait should restart its
// timer instead of making another.
QTimer* CallScreenUI::makeTimer(std::chrono::milliseconds period, std::function<void()> tick) {
  auto* timer = new QTimer(this);
  // Timers of the same length must fire in the order in which they were started.
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(period);
  timer->callOnTimeout(this, std::move(tick));
  return timer;
}

QTimer* CallScreenUI::makeSingleShot(std::chrono::milliseconds delay, std::function<void()> action) {
  QTimer* timer = makeTimer(delay, std::move(action));
  timer->setSingleShot(true);
  return timer;
}

QTimer* CallScreenUI::startWaitTimer(std::function<void()> time_out) {
  const std::chrono::milliseconds limit(MeetingApplication::getCallTimeoutMilliseconds());
  QTimer* timer = makeSingleShot(limit, std::move(time_out));
  timer->start();
  return timer;
}

bool CallScreenUI::exitAfter(std::chrono::milliseconds delay, std::function<void()> last_words) {
  // Tests and marks in one step: a second call finds true and leaves the first delay running.
  if (std::exchange(ending_, true)) return false;
  makeSingleShot(delay, [this, last_words = std::move(last_words)] {
    if (last_words) last_words();
    // Looked at after `last_words`, since those may themselves get the screen disposed.
    if (!disposed_) MeetingApplication::Instance().closeScreen(route_name_);
  })->start();
  return true;
}

}  // namespace client_mirel
