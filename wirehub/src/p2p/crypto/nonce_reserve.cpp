#include "p2p/crypto/nonce_reserve.h"

#include <pthread.h>

#include <cstring>

#include "p2p/crypto/sodium_support.h"

namespace ipc_p2p::crypto {
namespace {

constexpr size_t kReserveBytes = 4096;

struct Reserve {
  unsigned char bytes[kReserveBytes];
  size_t used = kReserveBytes;
};

thread_local Reserve t_reserve;

// After fork() the child's one thread holds a copy of its parent's reserve: both would hand out
// the same nonces under keys that they may still share.
void ForgetReserveInChild() { t_reserve.used = kReserveBytes; }

}  // namespace

void DrawNonce(unsigned char* out, size_t size) {
  if (size > kReserveBytes) return randombytes_buf(out, size);
  [[maybe_unused]] static const bool registered = pthread_atfork(nullptr, nullptr, ForgetReserveInChild) == 0;
  Reserve& reserve = t_reserve;
  if (kReserveBytes - reserve.used < size) {
    randombytes_buf(reserve.bytes, kReserveBytes);
    reserve.used = 0;
  }
  std::memcpy(out, reserve.bytes + reserve.used, size);
  reserve.used += size;
}

}  // namespace ipc_p2p::crypto
