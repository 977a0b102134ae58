#include "p2p/base/buffer.h"

#include <algorithm>
#include <cstring>

namespace ipc_p2p::base {
namespace {

constexpr size_t kMaxIdleBytes = 2 << 20;

}  // namespace

char* Buffer::Reserve(size_t count) {
  if (WritableBytes() >= count) return data_.get() + write_;

  const std::string_view readable = Readable();
  if (capacity_ - readable.size() >= count) {
    std::memmove(data_.get(), readable.data(), readable.size());
  } else {
    capacity_ = std::max(capacity_ * 2, readable.size() + count);
    std::unique_ptr<char[]> grown(new char[capacity_]);
    std::copy(readable.begin(), readable.end(), grown.get());
    data_ = std::move(grown);
  }
  read_ = 0;
  write_ = readable.size();
  return data_.get() + write_;
}

void Buffer::Trim() {
  if (read_ != write_) return;
  read_ = write_ = 0;
  if (capacity_ > kMaxIdleBytes) {
    data_.reset();
    capacity_ = 0;
  }
}

}  // namespace ipc_p2p::base
