#pragma once

struct _XDisplay;

namespace test_support {

/// A plain X11 window on a connection of its own, as another program's would be.
class ForeignWindow {
 public:
  ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;
  ~ForeignWindow();

  unsigned long id() const { return id_; }
  /// The top-level window that holds it: itself while it is not embedded, 0 once it is destroyed.
  unsigned long TopLevel() const;
  /// 0 while it is not on the screen.
  int VisibleWidth() const;

 private:
  _XDisplay* const display_;
  unsigned long id_ = 0;
};

}  // namespace test_support
