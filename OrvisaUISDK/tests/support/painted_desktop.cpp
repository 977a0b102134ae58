/*
 * Fills the root window through an X connection of its own, which stays open until the destructor
 * has painted the root black again. The constructor throws if it gets no connection or no colour.
 */
#include "support/painted_desktop.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace test_support {

void PaintedDesktop::DisplayCloser::operator()(_XDisplay* display) const { XCloseDisplay(display); }

PaintedDesktop::PaintedDesktop(QRgb colour) : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X server to paint");
  Display* const display = display_.get();
  // XColor's channels are 16 bits wide.
  XColor wanted{};
  // Multiplying by 0x101 repeats the byte, so the full range is kept: 0x80 becomes 0x8080 and 0xFF
  // becomes 0xFFFF.
  wanted.red = static_cast<unsigned short>(qRed(colour) * 0x101);
  wanted.green = static_cast<unsigned short>(qGreen(colour) * 0x101);
  wanted.blue = static_cast<unsigned short>(qBlue(colour) * 0x101);
  if (!XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &wanted)) {
    throw std::runtime_error("the X server has no such colour");
  }
  Paint(wanted.pixel);
}

PaintedDesktop::~PaintedDesktop() { Paint(BlackPixel(display_.get(), DefaultScreen(display_.get()))); }

void PaintedDesktop::Paint(unsigned long pixel) {
  Display* const display = display_.get();
  XSetWindowBackground(display, DefaultRootWindow(display), pixel);
  // Setting the background alone changes nothing on screen; clearing the window paints it.
  XClearWindow(display, DefaultRootWindow(display));
  // Done once this returns, so that the next capture sees it.
  XSync(display, False);
}

}  // namespace test_support
