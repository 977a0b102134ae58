#include "support/foreign_window.h"

#include <stdexcept>

// Last, because its macros take many ordinary words.
#include <X11/Xlib.h>

namespace test_support {

ForeignWindow::ForeignWindow() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X server");
  // The default handler ends the process when a window that is asked about has gone.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  id_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 64, 64, 0, 0, 0x2a9d9f);
  XSync(display_, False);
}

ForeignWindow::~ForeignWindow() { XCloseDisplay(display_); }

unsigned long ForeignWindow::TopLevel() const {
  for (Window window = id_, root = 0, parent = 0;; window = parent) {
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return window;
  }
}

int ForeignWindow::VisibleWidth() const {
  XWindowAttributes facts;
  return XGetWindowAttributes(display_, id_, &facts) && facts.map_state == IsViewable ? facts.width : 0;
}

}  // namespace test_support
