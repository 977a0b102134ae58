#pragma once

#include <QRgb>
#include <memory>

struct _XDisplay;

namespace test_support {

/// Paints the X server's root window one colour for as long as it lives, so that a capture tells the bare
/// desktop from a window that is dark; black again, as the server starts, when it ends. Throws without an
/// X server.
class PaintedDesktop {
 public:
  explicit PaintedDesktop(QRgb colour);
  ~PaintedDesktop();
  PaintedDesktop(const PaintedDesktop&) = delete;
  PaintedDesktop& operator=(const PaintedDesktop&) = delete;

 private:
  void Paint(unsigned long pixel);

  struct DisplayCloser {
    void operator()(_XDisplay* display) const;
  };
  std::unique_ptr<_XDisplay, DisplayCloser> display_;
};

}  // namespace test_support
