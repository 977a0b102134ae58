#pragma once

#include <QImage>
#include <QRect>

namespace test_support {

/// What the X server shows in that part of the screen, read from the root window: child windows
/// of any depth as they are composed, not as Qt paints them. Throws when the area is off the screen.
QImage CaptureScreen(const QRect& area);

}  // namespace test_support
