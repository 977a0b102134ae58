#pragma once

class QWidget;

namespace client_mirel {

/// Lets the user drag a frameless window by any point that takes no clicks. `PXWindow` does so itself.
void MakeDraggable(QWidget* window);

}  // namespace client_mirel
