#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "testing/child_process.h"

// What a user's desktop does to windows, on the display that DISPLAY names: a window manager, a real
// pointer and the X server's own view of each window. All of it throws when its program fails.

namespace test_support {

/// openbox, ready when made. The destructor ends it by its process id.
class WindowManager {
 public:
  WindowManager();

 private:
  ChildProcess process_;
};

/// The pointer's events reach the application later: wait on what they cause.
void MovePointer(int x, int y);
/// 1 is the left button, 3 the right one.
void ClickAt(int x, int y, int button = 1);
/// Where the pointer is, for drags.
void PressButton(int button = 1);
void ReleaseButton(int button = 1);

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }
};

struct WindowState {
  /// Mapped, and so are all its ancestors.
  bool viewable = false;
  /// Of the window itself, a window manager's frame left out.
  ScreenRect geometry;
};

/// Nothing once the window is gone.
std::optional<WindowState> QueryWindow(std::uint64_t window);

struct WindowPicture {
  int width = 0;
  int height = 0;
  /// 0xFFRRGGBB, row by row.
  std::vector<std::uint32_t> pixels;
};

/// What the server shows of the window, read by `xwd -id`. A capture of the whole screen shows tool
/// windows black; this does not.
WindowPicture CaptureWindow(std::uint64_t window);

}  // namespace test_support
