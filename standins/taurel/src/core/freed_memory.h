#pragma once

namespace taurel {

/// Gives back to the system the pages that malloc keeps of memory freed earlier. It walks every arena under
/// its lock, so it belongs where large buffers have just gone, never on a frame's path.
void ReturnFreedMemory();

}  // namespace taurel
