#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

#include "base_view/base_qt_ui.h"
#include "base_view/common/control/tone_player.h"

namespace client_mirel {

class ToastUI;

/// Every call window, and the panel that is painted inside its transparent margin.
inline constexpr QSize kCallWindowSize(720, 460);
inline constexpr QSize kCallPanelSize(700, 440);
inline constexpr char kCallWindowIcon[] = "images/icon_mirelo_gov.svg";

/// What the four screens of a call share: sounds, toasts, timers, and the way out.
class CallScreenUI : public BaseQtUI<QWidget> {
 public:
  /// The screen is about to close; the user's decisions no longer count.
  bool isEnding() const { return ending_; }
  /// Silences the screen for good: it is deleted only later, and its window may stay on the screen until
  /// then.
  virtual void delayDispose();
  void showToast(const VariantPtr& message);
  /// A close of `window` deletes it, except while this screen's exit is due: the exit disposes of it,
  /// and would die with it.
  void deleteOnCloseUnlessExiting(QWidget& window) const;

 protected:
  /// `route_name` is that of the window which the screen's exit closes.
  CallScreenUI(const char* route_name, QWidget* parent);

  /// Dropped once the screen is disposed, which can be the result of any event.
  void send(ViewEventCode code, VariantPtr value = nullptr) const;
  /// Toasts the string table's text in the error look.
  void showNotice(const char* key, std::chrono::milliseconds duration = std::chrono::seconds(5));

  /// Stopped at first, and again by `delayDispose`.
  QTimer* makeTimer(std::chrono::milliseconds period, std::function<void()> tick);
  QTimer* makeSingleShot(std::chrono::milliseconds delay, std::function<void()> action);
  /// Running; fires when the call has rung for long enough.
  QTimer* startWaitTimer(std::function<void()> time_out);
  /// Those of the forms inside too.
  void stopTimers();

  /// After `delay`, runs `last_words` and closes the window, or quits if it is the last one.
  /// False, and nothing changes, when the screen is ending already.
  bool exitAfter(std::chrono::milliseconds delay, std::function<void()> last_words = nullptr);

  /// For the two screens that are windows themselves. They are deleted when they close.
  void becomeWindow(Qt::WindowFlags extra_flags = {});

  /// Lays the toast over the children that `parent` has so far.
  void placeToastIn(QWidget* parent);

  TonePlayer tones_{this};

 private:
  const char* const route_name_;
  ToastUI* const toast_;
  bool ending_ = false;
  bool disposed_ = false;
};

}  // namespace client_mirel
