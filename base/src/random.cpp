#include "base/random.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "base/strings.h"

namespace base {

void RandBytes(void* output, size_t size) {
  for (size_t filled = 0; filled < size;) {
    const ssize_t count =
        TEMP_FAILURE_RETRY(::getrandom(static_cast<char*>(output) + filled, size - filled, 0));
    if (count <= 0) std::abort();
    filled += static_cast<size_t>(count);
  }
}

int RandInt(int min, int max) {
  // With 64 random bits for at most 2^32 values, the modulo's bias cannot be observed.
  uint64_t random = 0;
  RandBytes(&random, sizeof random);
  const auto range = static_cast<uint64_t>(int64_t{max} - min + 1);
  return static_cast<int>(min + static_cast<int64_t>(random % range));
}

std::string GenerateGUID() {
  std::string bytes(16, '\0');
  RandBytes(bytes.data(), bytes.size());
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
  std::string text = HexEncode(bytes);
  for (const size_t position : {8, 13, 18, 23}) text.insert(position, 1, '-');
  return text;
}

}  // namespace base
