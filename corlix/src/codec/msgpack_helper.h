#pragma once

#include <string>

#include "cmp/cmp.h"

namespace Biz {

/// MessagePack over a std::string: writing appends to it, reading removes from its front.
class MsgPackHelper {
 public:
  /// Callbacks for a context whose buffer is a std::string. For more than a few reads use MsgPackReader.
  static bool stringReader(cmp_ctx_t* context, void* data, size_t count);
  static size_t stringWriter(cmp_ctx_t* context, const void* data, size_t count);
  static constexpr cmp_reader msgpack_string_reader = &stringReader;
  static constexpr cmp_writer msgpack_string_writer = &stringWriter;

  static bool packb(long long value, std::string* out);
  static bool packb(long value, std::string* out) { return packb(static_cast<long long>(value), out); }
  static bool packb(int value, std::string* out) { return packb(static_cast<long long>(value), out); }
  static bool packb(bool value, std::string* out);
  /// As a boolean, which is what the servers expect of a `char`.
  static bool packb(char value, std::string* out);
  static bool packb(float value, std::string* out);
  static bool packb(double value, std::string* out);
  static bool packb(const std::string& value, std::string* out);
  static bool packArrayHead(size_t count, std::string* out);
  static bool packMapHead(size_t count, std::string* out);

  static bool skipOneObject(std::string* in);
};

/// Reads by offset, and removes all that it has read from the buffer in one step, when it is destroyed.
class MsgPackReader {
 public:
  explicit MsgPackReader(std::string* buffer);
  MsgPackReader(const MsgPackReader&) = delete;
  MsgPackReader& operator=(const MsgPackReader&) = delete;
  ~MsgPackReader() { buffer_.erase(0, offset_); }

  bool ReadHead(cmp_object_t* head) { return cmp_read_object(&context_, head); }
  bool ReadInteger(int64_t* value) { return cmp_read_integer(&context_, value); }
  /// Reads the payload that follows the head of a str.
  bool ReadText(const cmp_object_t& head, std::string* text);
  /// False for truncated input, an extension, or more than 64 levels of nesting.
  bool SkipObject() { return Skip(0); }

 private:
  /// Null, with nothing consumed, when fewer bytes are left.
  const char* Take(size_t count);
  bool Skip(int depth);

  std::string& buffer_;
  size_t offset_ = 0;
  cmp_ctx_t context_;
};

}  // namespace Biz
