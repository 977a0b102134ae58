#include "codec/msgpack_helper.h"

#include <cstring>
#include <utility>

namespace Biz {
namespace {

constexpr int kDeepestNesting = 64;

template <typename Write, typename... Values>
bool Append(std::string* out, Write write, Values... values) {
  cmp_ctx_t context;
  cmp_init(&context, out, MsgPackHelper::msgpack_string_reader, MsgPackHelper::msgpack_string_writer);
  return out && write(&context, values...);
}

}  // namespace

bool MsgPackHelper::stringReader(cmp_ctx_t* context, void* data, size_t count) {
  auto& buffer = *static_cast<std::string*>(context->buf);
  if (buffer.size() < count) return false;
  buffer.copy(static_cast<char*>(data), count);
  buffer.erase(0, count);
  return true;
}

size_t MsgPackHelper::stringWriter(cmp_ctx_t* context, const void* data, size_t count) {
  static_cast<std::string*>(context->buf)->append(static_cast<const char*>(data), count);
  return count;
}

bool MsgPackHelper::packb(long long value, std::string* out) { return Append(out, cmp_write_integer, value); }

bool MsgPackHelper::packb(bool value, std::string* out) { return Append(out, cmp_write_bool, value); }

bool MsgPackHelper::packb(char value, std::string* out) { return Append(out, cmp_write_u8_as_bool, value); }

bool MsgPackHelper::packb(float value, std::string* out) { return Append(out, cmp_write_float, value); }

bool MsgPackHelper::packb(double value, std::string* out) { return Append(out, cmp_write_double, value); }

bool MsgPackHelper::packb(const std::string& value, std::string* out) {
  return value.size() <= UINT32_MAX && Append(out, cmp_write_str, value.data(), value.size());
}

bool MsgPackHelper::packArrayHead(size_t count, std::string* out) {
  return count <= UINT32_MAX && Append(out, cmp_write_array, count);
}

bool MsgPackHelper::packMapHead(size_t count, std::string* out) {
  return count <= UINT32_MAX && Append(out, cmp_write_map, count);
}

bool MsgPackHelper::skipOneObject(std::string* in) { return in && MsgPackReader(in).SkipObject(); }

MsgPackReader::MsgPackReader(std::string* buffer) : buffer_(*buffer) {
  const cmp_reader read = [](cmp_ctx_t* context, void* data, size_t count) {
    const char* bytes = static_cast<MsgPackReader*>(context->buf)->Take(count);
    if (bytes) std::memcpy(data, bytes, count);
    return bytes != nullptr;
  };
  cmp_init(&context_, this, read, nullptr);
}

bool MsgPackReader::ReadText(const cmp_object_t& head, std::string* text) {
  uint32_t size = 0;
  const char* bytes = cmp_object_as_str(&head, &size) ? Take(size) : nullptr;
  if (bytes) text->assign(bytes, size);
  return bytes != nullptr;
}

const char* MsgPackReader::Take(size_t count) {
  if (buffer_.size() - offset_ < count) return nullptr;
  return buffer_.data() + std::exchange(offset_, offset_ + count);
}

bool MsgPackReader::Skip(int depth) {
  cmp_object_t head;
  if (!ReadHead(&head) || head.kind == cmp_kind::kExtension) return false;
  if (head.kind == cmp_kind::kStr || head.kind == cmp_kind::kBin) return Take(head.value) != nullptr;
  if (head.kind != cmp_kind::kArray && head.kind != cmp_kind::kMap) return true;
  if (depth == kDeepestNesting) return false;
  for (uint64_t left = head.kind == cmp_kind::kMap ? 2 * head.value : head.value; left > 0; --left) {
    if (!Skip(depth + 1)) return false;
  }
  return true;
}

}  // namespace Biz
