#include "view/call/common/call_window_succession.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace client_mirel {
namespace {

/// A window manager may hold the next window back for as long as it likes; the last one must not stay
/// for as long.
constexpr std::chrono::milliseconds kLongestStay{1000};

/// UI thread only.
std::vector<QPointer<QWidget>>& Leaving() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

void Leave(QWidget* window) {
  window->hide();
  window->deleteLater();
}

/// Unless it has left already.
void LetLeave(QWidget* window) {
  auto& leaving = Leaving();
  const auto found = std::find(leaving.begin(), leaving.end(), window);
  if (found == leaving.end()) return;
  leaving.erase(found);
  Leave(window);
}

void LetAllLeave() {
  for (const QPointer<QWidget>& window : std::exchange(Leaving(), {})) {
    if (window) Leave(window);
  }
}

/// A child of the arriving window, which watches its native window and lets the others go once it has been
/// painted, or when it goes before that.
class Arrival : public QObject {
 public:
  Arrival(QWidget& window, QWindow& native) : QObject(&window), native_(&native) {
    current() = this;
    native.installEventFilter(this);
  }
  ~Arrival() override {
    if (current() != this) return;
    current() = nullptr;
    LetAllLeave();
  }
  Arrival(const Arrival&) = delete;
  Arrival& operator=(const Arrival&) = delete;

  static QPointer<Arrival>& current() {
    static QPointer<Arrival> arrival;
    return arrival;
  }
  QWidget* window() const { return static_cast<QWidget*>(parent()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == native_ && event->type() == QEvent::Expose && native_->isExposed()) {
      native_->removeEventFilter(this);
      // Qt paints and flushes the window while it handles the exposure, which has not begun yet.
      QTimer::singleShot(0, this, [this] { deleteLater(); });
    }
    return false;
  }

 private:
  QPointer<QWindow> native_;
};

}  // namespace

void ArriveOnScreen(QWidget& window) {
  QWindow* const native = window.windowHandle();
  // One that arrived before is no longer waited for.
  if (native && !native->isExposed()) new Arrival(window, *native);
}

void GiveWay(QWidget* window) {
  if (!window) return;
  const Arrival* const arrival = Arrival::current();
  if (!arrival || arrival->window() == window) return Leave(window);
  Leaving().emplace_back(window);
  QTimer::singleShot(kLongestStay, window, [window] { LetLeave(window); });
}

}  // namespace client_mirel
