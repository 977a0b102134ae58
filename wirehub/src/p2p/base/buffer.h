#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace ipc_p2p::base {

/// The bytes a connection has received and nobody has taken yet.
class Buffer {
 public:
  /// Valid until the next Reserve() or Trim(); Consume() leaves the bytes where they are.
  std::string_view Readable() const { return {data_.get() + read_, write_ - read_}; }
  void Consume(size_t count) { read_ += count; }

  /// Makes room for at least `count` bytes and returns where they go.
  char* Reserve(size_t count);
  size_t WritableBytes() const { return capacity_ - write_; }
  void Commit(size_t count) { write_ += count; }

  /// Gives back the memory of an empty buffer that a large frame made grow.
  void Trim();

 private:
  std::unique_ptr<char[]> data_;
  size_t capacity_ = 0;
  size_t read_ = 0;
  size_t write_ = 0;
};

}  // namespace ipc_p2p::base
