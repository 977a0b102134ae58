#pragma once

#include <QImage>
#include <QRect>
#include <memory>

struct _XDisplay;

namespace test_support {

/// What CaptureScreen reads, for a watch that reads the same part of the screen many times a second: it keeps
/// its connection to the X server, and copies whole rows where the server's pixels are Qt's.
class ScreenReader {
 public:
  /// Throws without an X server.
  ScreenReader();
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  /// Throws when the area is off the screen.
  QImage Read(const QRect& area);

 private:
  struct DisplayCloser {
    void operator()(_XDisplay* display) const;
  };
  std::unique_ptr<_XDisplay, DisplayCloser> display_;
};

}  // namespace test_support
