#pragma once

#include <cstddef>

namespace ipc_p2p::crypto {

/// Fills `out` with `size` random bytes, at most a few kilobytes, from a reserve that each thread
/// draws from the system a page at a time: a packet needs a fresh nonce, and a system call for
/// each would cost more than sealing a short packet. A child process never reuses its parent's
/// reserve. Any thread.
void DrawNonce(unsigned char* out, size_t size);

}  // namespace ipc_p2p::crypto
