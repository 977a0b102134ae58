#include "support/screen_reader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <stdexcept>

#include "support/screen_capture.h"

namespace test_support {
namespace {

struct ImageDestroyer {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

/// Qt's RGB32 in the byte order of this processor.
bool IsQtPixel(const XImage& image) {
  const bool native_order = (image.byte_order == LSBFirst) == (Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
  return image.bits_per_pixel == 32 && native_order && image.red_mask == 0xFF0000 &&
         image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

}  // namespace

void ScreenReader::DisplayCloser::operator()(_XDisplay* display) const { XCloseDisplay(display); }

ScreenReader::ScreenReader() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X server to capture");
}

ScreenReader::~ScreenReader() = default;

QImage ScreenReader::Read(const QRect& area) {
  Display* const display = display_.get();
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const std::unique_ptr<XImage, ImageDestroyer> picture(
      XGetImage(display, DefaultRootWindow(display), area.x(), area.y(), static_cast<unsigned>(area.width()),
                static_cast<unsigned>(area.height()), AllPlanes, ZPixmap));
  if (!picture) throw std::runtime_error("the X server has no picture of that area");
  if (!IsQtPixel(*picture)) return CaptureScreen(area);
  QImage image(area.size(), QImage::Format_RGB32);
  const auto row_bytes = static_cast<std::size_t>(area.width()) * 4;
  for (int y = 0; y < area.height(); ++y) {
    std::memcpy(image.scanLine(y), picture->data + static_cast<std::ptrdiff_t>(y) * picture->bytes_per_line,
                row_bytes);
  }
  return image;
}

}  // namespace test_support
