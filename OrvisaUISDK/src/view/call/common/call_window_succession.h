#pragma once

#include <QPointer>
#include <QWidget>

namespace client_mirel {

// One call window follows another, the connected call's the ringing one's, and the call must never leave the
// screen in between: the window that gives way stays there, silent and deaf, until the next one has been
// painted on the screen.

/// `window` has just been shown, and is on its way to the screen until it is first painted there.
void ArriveOnScreen(QWidget& window);

/// Takes `window` off the screen and deletes it, at once or, while another call window is on its way,
/// once that one is on the screen. Clears the pointer either way.
void GiveWay(QWidget* window);
template <class Widget>
void GiveWay(QPointer<Widget>& pointer) {
  QWidget* const window = pointer.data();
  pointer.clear();
  GiveWay(window);
}

}  // namespace client_mirel
