/*
 * Turns values into MessagePack bytes and back through the two callbacks of the context. Both
 * directions walk the same two tables: a writer takes the first form of its kind that holds the
 * value, and the reader looks up the marker it has just read. `cmp_read_object` yields a head, and
 * the `cmp_object_as_...` functions then check its kind without touching the stream. No position
 * is kept here, so a caller has to consume the payload or elements of one head before it asks for
 * the next.
 */
#include "cmp/cmp.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/wire_bytes.h"

namespace {

constexpr uint8_t kNil = 0xc0;
constexpr uint8_t kFalse = 0xc2;
constexpr uint8_t kTrue = 0xc3;
constexpr uint8_t kFirstFixedExtension = 0xd4;
constexpr uint8_t kLastFixedExtension = 0xd8;
// As a byte this is 0xe0, so the markers 0xe0 to 0xff are themselves the integers -32 to -1.
constexpr int kSmallestFixedInteger = -32;

/// The value is added to the marker.
struct ShortForm {
  uint8_t marker;
  cmp_kind kind;
  // Inclusive: 0xa0 + 31 = 0xbf is the last marker of a short string.
  uint8_t largest;
};
// The four ranges do not overlap, so a marker matches one row at most and the order of rows does
// not matter.
constexpr ShortForm kShortForms[] = {
    {0x00, cmp_kind::kUnsigned, 127},
    {0x80, cmp_kind::kMap, 15},
    {0x90, cmp_kind::kArray, 15},
    {0xa0, cmp_kind::kStr, 31},
};

/// The value follows the marker in `width` big-endian bytes. Narrowest first within each kind.
struct LongForm {
  uint8_t marker;
  cmp_kind kind;
  int width;
};
// `WriteSmallest` stops at the first row that fits, so a wider row placed before a narrower one of
// its kind would lengthen the output.
constexpr LongForm kLongForms[] = {
    {0xc4, cmp_kind::kBin, 1},       {0xc5, cmp_kind::kBin, 2},       {0xc6, cmp_kind::kBin, 4},
    {0xc7, cmp_kind::kExtension, 1}, {0xc8, cmp_kind::kExtension, 2}, {0xc9, cmp_kind::kExtension, 4},
    {0xca, cmp_kind::kFloat, 4},     {0xcb, cmp_kind::kDouble, 8},    {0xcc, cmp_kind::kUnsigned, 1},
    {0xcd, cmp_kind::kUnsigned, 2},  {0xce, cmp_kind::kUnsigned, 4},  {0xcf, cmp_kind::kUnsigned, 8},
    {0xd0, cmp_kind::kSigned, 1},    {0xd1, cmp_kind::kSigned, 2},    {0xd2, cmp_kind::kSigned, 4},
    {0xd3, cmp_kind::kSigned, 8},    {0xd9, cmp_kind::kStr, 1},       {0xda, cmp_kind::kStr, 2},
    {0xdb, cmp_kind::kStr, 4},       {0xdc, cmp_kind::kArray, 2},     {0xdd, cmp_kind::kArray, 4},
    {0xde, cmp_kind::kMap, 2},       {0xdf, cmp_kind::kMap, 4},
};

/// What is left of `value` after a trip through the form's width.
uint64_t Narrowed(uint64_t value, const LongForm& form) {
  // Shifting up and back drops the bits beyond the width, and the signed shift copies the sign
  // down. With one byte, 200 stays 200 as unsigned but becomes -56 as signed, so it does not fit
  // there. The writer uses this as its test, the reader to extend a sign to 64 bits.
  const int spare_bits = 64 - 8 * form.width;
  value <<= spare_bits;
  return form.kind == cmp_kind::kSigned ? static_cast<int64_t>(value) >> spare_bits : value >> spare_bits;
}

// Marker and value leave in one call of the writer, at most nine bytes, and a short count is a
// failure. Without a width only the marker goes out.
bool WriteMarked(cmp_ctx_t* context, uint8_t marker, uint64_t value = 0, size_t width = 0) {
  uint8_t bytes[1 + sizeof value] = {marker};
  base::StoreBigEndian(value, bytes + 1, width);
  return context->write(context, bytes, width + 1) == width + 1;
}

// An array of 15 becomes the single byte 0x9f; one of 16 has no short form and becomes 0xdc 0x00
// 0x10. False also when no row of the kind can hold the value.
bool WriteSmallest(cmp_ctx_t* context, cmp_kind kind, uint64_t value) {
  for (const ShortForm& form : kShortForms) {
    if (form.kind == kind && value <= form.largest) return WriteMarked(context, form.marker + value);
  }
  for (const LongForm& form : kLongForms) {
    if (form.kind == kind && Narrowed(value, form) == value) {
      return WriteMarked(context, form.marker, value, form.width);
    }
  }
  return false;
}

// Copies the bits as they are. A cast would convert the number instead: 1.0f has to give
// 0x3f800000, not 1.
template <typename Bits, typename Number>
Bits BitsOf(Number number) {
  static_assert(sizeof(Bits) == sizeof(Number));
  Bits bits;
  std::memcpy(&bits, &number, sizeof bits);
  return bits;
}

// Handles the markers that say everything by themselves. For any other it answers false and leaves
// the object as it was, so that `ReadLongForm` can try.
bool DecodeLoneMarker(uint8_t marker, cmp_object_t* object) {
  for (const ShortForm& form : kShortForms) {
    // The lower bound is needed because the subtraction is done in `int`: 0x85 against the array
    // row gives -11, which would pass the second test alone.
    if (marker >= form.marker && marker - form.marker <= form.largest) {
      *object = {form.kind, static_cast<uint64_t>(marker - form.marker)};
      return true;
    }
  }
  // Fixed extensions have power-of-two lengths: 0xd6 is two above the first, so 1 << 2 gives 4
  // bytes. Negative integers need no upper bound, since 0xff is the last marker.
  if (marker == kNil) {
    *object = {cmp_kind::kNil, 0};
  } else if (marker == kFalse || marker == kTrue) {
    *object = {cmp_kind::kBool, marker == kTrue};
  } else if (marker >= kFirstFixedExtension && marker <= kLastFixedExtension) {
    *object = {cmp_kind::kExtension, uint64_t{1} << (marker - kFirstFixedExtension)};
  } else if (marker >= static_cast<uint8_t>(kSmallestFixedInteger)) {
    *object = {cmp_kind::kSigned, static_cast<uint64_t>(static_cast<int8_t>(marker))};
  } else {
    return false;
  }
  return true;
}

bool ReadLongForm(cmp_ctx_t* context, uint8_t marker, cmp_object_t* object) {
  const auto* form = std::find_if(std::begin(kLongForms), std::end(kLongForms),
                                  [&](const LongForm& candidate) { return candidate.marker == marker; });
  uint8_t bytes[8];
  // The stream is read only for a known marker, and the object is filled only once all bytes of
  // the value have arrived.
  if (form == std::end(kLongForms) || !context->read(context, bytes, form->width)) return false;
  *object = {form->kind, Narrowed(base::LoadBigEndian(bytes, form->width), *form)};
  return true;
}

template <typename Integer>
bool AsInteger(const cmp_object_t& object, Integer* value) {
  // An unsigned value above the largest `int64_t` turns negative here, which the test for `number
  // >= 0` then rejects. The cast to the target and back catches the rest: 3000000000 comes back
  // from 32 bits as -1294967296.
  const auto number = static_cast<int64_t>(object.value);
  const bool is_integer =
      object.kind == cmp_kind::kSigned || (object.kind == cmp_kind::kUnsigned && number >= 0);
  if (!is_integer || number != static_cast<Integer>(number)) return false;
  *value = static_cast<Integer>(number);
  return true;
}

template <typename Value>
bool As(cmp_kind kind, const cmp_object_t& object, Value* value) {
  // Kinds are not converted into each other: the integer 1 is no boolean. Counts from the reader's
  // tables have at most 32 bits, so the cast to `uint32_t` loses nothing.
  if (object.kind != kind) return false;
  *value = static_cast<Value>(object.value);
  return true;
}

}  // namespace

void cmp_init(cmp_ctx_t* context, void* buf, cmp_reader read, cmp_writer write) {
  *context = {buf, read, write};
}

bool cmp_write_integer(cmp_ctx_t* context, int64_t value) {
  // The low byte is already the marker: -5 is 0xfb.
  if (value < 0 && value >= kSmallestFixedInteger) return WriteMarked(context, static_cast<uint8_t>(value));
  // Values from zero up go out as unsigned, which is shorter: 200 takes two bytes, while the
  // signed form would need three.
  return WriteSmallest(context, value < 0 ? cmp_kind::kSigned : cmp_kind::kUnsigned, value);
}

bool cmp_write_bool(cmp_ctx_t* context, bool value) { return WriteMarked(context, value ? kTrue : kFalse); }

bool cmp_write_u8_as_bool(cmp_ctx_t* context, uint8_t value) { return cmp_write_bool(context, value != 0); }

bool cmp_write_float(cmp_ctx_t* context, float value) {
  // This kind has a single row, so even 0.0f takes the marker and four bytes.
  return WriteSmallest(context, cmp_kind::kFloat, BitsOf<uint32_t>(value));
}

bool cmp_write_double(cmp_ctx_t* context, double value) {
  return WriteSmallest(context, cmp_kind::kDouble, BitsOf<uint64_t>(value));
}

bool cmp_write_str(cmp_ctx_t* context, const char* data, uint32_t size) {
  // When the second write fails, the head has already gone out without its characters.
  return WriteSmallest(context, cmp_kind::kStr, size) && context->write(context, data, size) == size;
}

bool cmp_write_array(cmp_ctx_t* context, uint32_t size) {
  return WriteSmallest(context, cmp_kind::kArray, size);
}

bool cmp_write_map(cmp_ctx_t* context, uint32_t size) { return WriteSmallest(context, cmp_kind::kMap, size); }

bool cmp_read_object(cmp_ctx_t* context, cmp_object_t* object) {
  uint8_t marker;
  if (!context->read(context, &marker, 1)) return false;
  if (!DecodeLoneMarker(marker, object) && !ReadLongForm(context, marker, object)) return false;
  uint8_t extension_type;
  // The type byte is read and dropped, so that exactly `value` payload bytes remain.
  return object->kind != cmp_kind::kExtension || context->read(context, &extension_type, 1);
}

bool cmp_read_integer(cmp_ctx_t* context, int64_t* value) {
  cmp_object_t object;
  // The head is consumed even when it turns out not to be an integer.
  return cmp_read_object(context, &object) && AsInteger(object, value);
}

bool cmp_object_is_nil(const cmp_object_t* object) { return object->kind == cmp_kind::kNil; }

bool cmp_object_as_bool(const cmp_object_t* object, bool* value) {
  return As(cmp_kind::kBool, *object, value);
}

bool cmp_object_as_int(const cmp_object_t* object, int32_t* value) { return AsInteger(*object, value); }

bool cmp_object_as_str(const cmp_object_t* object, uint32_t* size) {
  return As(cmp_kind::kStr, *object, size);
}

bool cmp_object_as_array(const cmp_object_t* object, uint32_t* size) {
  return As(cmp_kind::kArray, *object, size);
}

bool cmp_object_as_map(const cmp_object_t* object, uint32_t* size) {
  return As(cmp_kind::kMap, *object, size);
}
