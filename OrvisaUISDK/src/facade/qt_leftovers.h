#pragma once

/// Qt makes a few process-wide objects on first use, in the thread that uses them first: the pixmap
/// cache and the parent of every media player's resource set. Left in a GUI thread that has ended,
/// they can neither start timers nor take children, so each session's GUI thread takes them over.
namespace OVUISDK::qt_leftovers {

/// On the GUI thread, once its application object exists.
void Adopt();

/// On the GUI thread, once its application object is gone.
void Release();

}  // namespace OVUISDK::qt_leftovers
