#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>
#include <ostream>

#include "testing/wait.h"

namespace test_support {

/// Runs what is queued for the UI thread, deferred deletions included.
void ProcessEvents();

/// `WaitUntil` that keeps the UI thread's events flowing.
template <typename Condition>
[[nodiscard]] bool ProcessEventsUntil(Condition condition, std::chrono::milliseconds limit = kPatience) {
  return WaitUntil(
      [&] {
        ProcessEvents();
        return static_cast<bool>(condition());
      },
      limit);
}

/// Shows a window and waits until it is on the screen.
[[nodiscard]] bool ShowAndWait(QWidget& window);

/// The colour that the widget paints at a point of its own.
QColor ColorAt(QWidget& widget, const QPoint& point);

/// Saves it as "<name>.png" in the folder that SARVANE_SCREENSHOTS names, if it is set.
void SavePicture(const QImage& picture, const QString& name);
/// Saves the widget as "<name>.png" in the folder that SARVANE_SCREENSHOTS names, if it is set.
void SaveScreenshot(QWidget& widget, const QString& name);

/// What the X server shows of the widget's window, tool windows included.
QImage CaptureWindow(const QWidget& widget);
/// Saves that capture as `SaveScreenshot` does.
void SaveWindowCapture(const QWidget& widget, const QString& name);

}  // namespace test_support

// Lets failed expectations show values instead of bytes.
inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.width() << 'x' << rect.height() << " at " << rect.x() << ',' << rect.y();
}
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
