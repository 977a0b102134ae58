#pragma once

#include <cstddef>
#include <cstdint>

struct cmp_ctx_t;

/// Fills `data` with exactly `count` bytes, or answers false.
using cmp_reader = bool (*)(cmp_ctx_t* context, void* data, size_t count);
/// Answers how many bytes it took.
using cmp_writer = size_t (*)(cmp_ctx_t* context, const void* data, size_t count);

struct cmp_ctx_t {
  /// The callbacks' own data.
  void* buf;
  cmp_reader read;
  cmp_writer write;
};

enum class cmp_kind {
  kNil,
  kBool,
  kUnsigned,
  kSigned,
  kFloat,
  kDouble,
  kStr,
  kBin,
  kArray,
  kMap,
  kExtension
};

/// A whole scalar, or the head of anything else.
struct cmp_object_t {
  cmp_kind kind;
  /// A scalar's bit pattern (a signed integer's extended to 64 bits); otherwise the count of payload bytes,
  /// elements or pairs that follow.
  uint64_t value;
};

void cmp_init(cmp_ctx_t* context, void* buf, cmp_reader read, cmp_writer write);

bool cmp_write_integer(cmp_ctx_t* context, int64_t value);
bool cmp_write_bool(cmp_ctx_t* context, bool value);
bool cmp_write_u8_as_bool(cmp_ctx_t* context, uint8_t value);
bool cmp_write_float(cmp_ctx_t* context, float value);
bool cmp_write_double(cmp_ctx_t* context, double value);
bool cmp_write_str(cmp_ctx_t* context, const char* data, uint32_t size);
/// These two write the head; the caller writes what it announces.
bool cmp_write_array(cmp_ctx_t* context, uint32_t size);
bool cmp_write_map(cmp_ctx_t* context, uint32_t size);

/// Leaves payloads and elements unread. An extension's type byte counts as part of its head.
bool cmp_read_object(cmp_ctx_t* context, cmp_object_t* object);
bool cmp_read_integer(cmp_ctx_t* context, int64_t* value);

bool cmp_object_is_nil(const cmp_object_t* object);
/// False, with the output untouched, for another kind or a value that does not fit.
bool cmp_object_as_bool(const cmp_object_t* object, bool* value);
bool cmp_object_as_int(const cmp_object_t* object, int32_t* value);
bool cmp_object_as_str(const cmp_object_t* object, uint32_t* size);
bool cmp_object_as_array(const cmp_object_t* object, uint32_t* size);
bool cmp_object_as_map(const cmp_object_t* object, uint32_t* size);
