/*
 * Opens an X connection for each capture and closes it afterwards.
 */
#include "support/screen_capture.h"

#include "support/screen_reader.h"

namespace test_support {

QImage CaptureScreen(const QRect& area) { return ScreenReader().Read(area); }

}  // namespace test_support
