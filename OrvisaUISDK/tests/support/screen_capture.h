#pragma once

#include <QImage>
#include <QRect>

namespace test_support {

/// A sanitizer slows every thread, a screen watch's too, so that its captures may lie too far apart to catch
/// a short picture; there a watch checks only what it caught, and its rate is held to only without one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kWatchKeepsItsRate = false;
#else
inline constexpr bool kWatchKeepsItsRate = true;
#endif

/// What the X server shows in that part of the screen, read from the root window: child windows
/// of any depth as they are composed, not as Qt paints them. Throws when the area is off the screen.
QImage CaptureScreen(const QRect& area);

}  // namespace test_support
