#include "support/screen_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <stdexcept>

namespace test_support {
namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ImageDestroyer {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

/// The 8-bit value of one colour channel under its mask.
int Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  unsigned long value = pixel & mask;
  while (!(mask & 1)) mask >>= 1, value >>= 1;
  return static_cast<int>(value * 0xFF / mask);
}

}  // namespace

QImage CaptureScreen(const QRect& area) {
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) throw std::runtime_error("no X server to capture");
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const std::unique_ptr<XImage, ImageDestroyer> picture(XGetImage(
      display.get(), DefaultRootWindow(display.get()), area.x(), area.y(),
      static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), AllPlanes, ZPixmap));
  if (!picture) throw std::runtime_error("the X server has no picture of that area");
  QImage image(area.size(), QImage::Format_RGB32);
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) {
      const unsigned long pixel = XGetPixel(picture.get(), x, y);
      image.setPixel(x, y,
                     qRgb(Channel(pixel, picture->red_mask), Channel(pixel, picture->green_mask),
                          Channel(pixel, picture->blue_mask)));
    }
  }
  return image;
}

}  // namespace test_support
