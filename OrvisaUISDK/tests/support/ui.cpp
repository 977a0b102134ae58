#include "support/ui.h"

#include <QDir>
#include <QTest>

namespace test_support {

void ProcessEvents() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ShowAndWait(QWidget& window) {
  window.show();
  return QTest::qWaitForWindowExposed(&window, static_cast<int>(kPatience.count()));
}

QColor ColorAt(QWidget& widget, const QPoint& point) {
  return widget.grab().toImage().pixelColor(point * widget.devicePixelRatioF());
}

void SaveScreenshot(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariable("SARVANE_SCREENSHOTS");
  if (!folder.isEmpty() && QDir().mkpath(folder)) widget.grab().save(QDir(folder).filePath(name + ".png"));
}

}  // namespace test_support
