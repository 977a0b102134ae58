/*
 * Helpers that run the UI thread's events and take pictures of widgets. There are two sources of
 * pictures: `grab` has Qt paint the widget anew, while `CaptureWindow` reads the window from the X
 * server. Both can be saved through `SavePicture`.
 */
#include "support/ui.h"

#include <algorithm>

#include <QDir>
#include <QTest>

#include "testing/x_desktop.h"

namespace test_support {

void ProcessEvents() {
  QApplication::processEvents();
  // `processEvents` leaves deferred deletions queued when no event loop is running, so they are
  // sent here, for all objects.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ShowAndWait(QWidget& window) {
  window.show();
  return QTest::qWaitForWindowExposed(&window, static_cast<int>(kPatience.count()));
}

QColor ColorAt(QWidget& widget, const QPoint& point) {
  // The grabbed image is in device pixels: at a ratio of 2, point (10, 5) is pixel (20, 10).
  return widget.grab().toImage().pixelColor(point * widget.devicePixelRatioF());
}

void SavePicture(const QImage& picture, const QString& name) {
  const QString folder = qEnvironmentVariable("SARVANE_SCREENSHOTS");
  if (!folder.isEmpty() && QDir().mkpath(folder)) picture.save(QDir(folder).filePath(name + ".png"));
}

void SaveScreenshot(QWidget& widget, const QString& name) { SavePicture(widget.grab().toImage(), name); }

QImage CaptureWindow(const QWidget& widget) {
  // A child may have no native window of its own, so the capture covers its whole top-level
  // window.
  const WindowPicture picture = test_support::CaptureWindow(widget.window()->internalWinId());
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    // Source rows are packed: at width 640, row 2 starts at pixel 1280.
    std::copy_n(picture.pixels.begin() + static_cast<ptrdiff_t>(y) * picture.width, picture.width,
                reinterpret_cast<QRgb*>(image.scanLine(y)));
  }
  return image;
}

void SaveWindowCapture(const QWidget& widget, const QString& name) {
  SavePicture(CaptureWindow(widget), name);
}

}  // namespace test_support
