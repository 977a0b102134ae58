/*
 * Fetches a part of the root window from the X server and turns it into a `QImage`. Where the
 * server's pixel layout equals Qt's, rows are copied whole; otherwise each pixel is converted
 * through the server's colour masks. Both ways give an image of the requested size in the same
 * format.
 */
#include "support/screen_reader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <stdexcept>

namespace test_support {
namespace {

struct ImageDestroyer {
  // Frees the pixel data along with the structure.
  void operator()(XImage* image) const { XDestroyImage(image); }
};

/// Qt's RGB32 in the byte order of this processor.
bool IsQtPixel(const XImage& image) {
  const bool native_order = (image.byte_order == LSBFirst) == (Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
  // These masks are the channel positions of `QRgb`; with any other depth, order or mask a plain
  // copy would give wrong colours.
  return image.bits_per_pixel == 32 && native_order && image.red_mask == 0xFF0000 &&
         image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

/// The 8-bit value of one colour channel under its mask.
int Channel(unsigned long pixel, unsigned long mask) {
  // The loop below shifts until the lowest bit is set and would never end on zero.
  if (mask == 0) return 0;
  unsigned long value = pixel & mask;
  while (!(mask & 1)) mask >>= 1, value >>= 1;
  // Scales the channel to 0..255. A 5-bit mask has become 0x1F by now: 31 gives 255, and 16 gives
  // 16 * 255 / 31 = 131.
  return static_cast<int>(value * 0xFF / mask);
}

/// Any other layout of the server's pixels, one at a time.
QImage ConvertedPixels(XImage& picture, const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const unsigned long pixel = XGetPixel(&picture, x, y);
      image.setPixel(x, y,
                     qRgb(Channel(pixel, picture.red_mask), Channel(pixel, picture.green_mask),
                          Channel(pixel, picture.blue_mask)));
    }
  }
  return image;
}

}  // namespace

void ScreenReader::DisplayCloser::operator()(_XDisplay* display) const { XCloseDisplay(display); }

ScreenReader::ScreenReader() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X server to capture");
}

ScreenReader::~ScreenReader() = default;

QImage ScreenReader::Read(const QRect& area) {
  Display* const display = display_.get();
  // Xlib's default handler ends the process on an error such as an area off the screen. With this
  // one `XGetImage` returns null, which becomes the exception below. The handler holds for the
  // whole process, not just this connection.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const std::unique_ptr<XImage, ImageDestroyer> picture(
      XGetImage(display, DefaultRootWindow(display), area.x(), area.y(), static_cast<unsigned>(area.width()),
                static_cast<unsigned>(area.height()), AllPlanes, ZPixmap));
  if (!picture) throw std::runtime_error("the X server has no picture of that area");
  if (!IsQtPixel(*picture)) return ConvertedPixels(*picture, area.size());
  QImage image(area.size(), QImage::Format_RGB32);
  // Four bytes per pixel, so 100 pixels take 400 bytes.
  const auto row_bytes = static_cast<std::size_t>(area.width()) * 4;
  for (int y = 0; y < area.height(); ++y) {
    // The server's rows start `bytes_per_line` apart, which may be more than their pixels need, so
    // each row is copied on its own.
    std::memcpy(image.scanLine(y), picture->data + static_cast<std::ptrdiff_t>(y) * picture->bytes_per_line,
                row_bytes);
  }
  return image;
}

}  // namespace test_support
