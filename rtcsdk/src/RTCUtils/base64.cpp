/*
 * Encodes bytes as Base64 and decodes it as strictly as the caller's flags demand. A table sorts
 * every byte into value, pad, whitespace or invalid; GetNextQuantum uses it to gather up to four
 * values, and DecodeFromArrayTemplate turns each group into bytes until a short group or the end
 * of the text. The DecodeFromArray overloads differ only in the container they fill.
 */
#include "rtcsdk/base64.h"

#include <algorithm>
#include <array>

#include "base/base64.h"

namespace OVRTCBase64 {
namespace {

// The three classes lie above the values 0 to 63, so one comparison tells data characters from the
// rest.
constexpr unsigned char kPad = 0xFD;
constexpr unsigned char kWhitespace = 0xFE;
constexpr unsigned char kInvalid = 0xFF;
constexpr std::size_t kGroupSize = 4;

constexpr std::array<unsigned char, 256> kValues = [] {
  std::array<unsigned char, 256> values{};
  for (auto& value : values) value = kInvalid;
  for (std::size_t index = 0; index < base::kBase64Alphabet.size(); ++index) {
    values[base::kBase64Alphabet[index]] = index;
  }
  for (const unsigned char blank : std::string_view("\t\n\v\f\r ")) values[blank] = kWhitespace;
  values['='] = kPad;
  return values;
}();

// A plain char may be signed: without the cast, byte 0xE9 would give index -23.
unsigned char ValueOf(char character) { return kValues[static_cast<unsigned char>(character)]; }

}  // namespace

bool Base64::IsBase64Char(char character) { return ValueOf(character) < base::kBase64Alphabet.size(); }

// The last character is followed by the first, as (63 + 1) % 64 is 0.
bool Base64::GetNextBase64Char(char character, char* next) {
  if (!next || !IsBase64Char(character)) return false;
  *next = base::kBase64Alphabet[(ValueOf(character) + 1) % base::kBase64Alphabet.size()];
  return true;
}

// Pads and whitespace do not count as Base64 characters, so "QQ==" gives false; an empty text
// gives true.
bool Base64::IsBase64Encoded(const std::string& text) {
  return std::all_of(text.begin(), text.end(), IsBase64Char);
}

void Base64::EncodeFromArray(const void* data, std::size_t length, std::string* result) {
  *result = base::Base64Encode({static_cast<const char*>(data), length});
}

// Returns the number of values found and leaves `position` at the first character not consumed.
// Slots of `group` that stay unfilled are zero, which the leftover check in the decoder relies on.
std::size_t Base64::GetNextQuantum(int parse_mode, bool pads_forbidden, const char* data, std::size_t length,
                                   std::size_t* position, unsigned char* group, bool* padded) {
  const bool skip_anything = parse_mode == kParseAny;
  std::size_t count = 0;
  std::size_t pads = 0;
  std::size_t first_pad = 0;
  std::fill_n(group, kGroupSize, 0);

  for (; count < kGroupSize && *position < length; ++*position) {
    const unsigned char value = ValueOf(data[*position]);
    if (value == kWhitespace) {
      if (parse_mode == kParseStrict) break;
    } else if (value == kPad && !pads_forbidden && count >= 2 && count + pads < kGroupSize) {
      if (pads++ == 0) first_pad = *position;
    } else if (value == kPad || value == kInvalid) {
      if (!skip_anything) break;
    } else {
      if (pads > 0 && !skip_anything) break;
      // When anything may be skipped, a value after a pad shows that the pad was stray.
      pads = 0;
      group[count++] = value;
    }
  }

  *padded = count + pads == kGroupSize;
  // Incomplete padding counts as unread: for "QQ=" the position goes back to 2.
  if (!*padded && pads > 0) *position = first_pad;
  return count;
}

template <typename Bytes>
bool Base64::DecodeFromArrayTemplate(const char* data, std::size_t length, int flags, Bytes* result,
                                     std::size_t* used) {
  const int pad_mode = flags & kPadMask;
  const int end_mode = flags & kEndMask;
  result->clear();
  result->reserve(length);

  bool success = true;
  std::size_t position = 0;
  while (position < length) {
    unsigned char group[kGroupSize];
    bool padded = false;
    const std::size_t count = GetNextQuantum(flags & kParseMask, pad_mode == kPadForbidden, data, length,
                                             &position, group, &padded);
    const unsigned char bytes[] = {static_cast<unsigned char>(group[0] << 2 | group[1] >> 4),
                                   static_cast<unsigned char>(group[1] << 4 | group[2] >> 2),
                                   static_cast<unsigned char>(group[2] << 6 | group[3])};
    // Each value carries six bits, so 2, 3 or 4 values make 1, 2 or 3 whole bytes.
    const std::size_t whole_bytes = count > 0 ? count - 1 : 0;
    for (std::size_t index = 0; index < whole_bytes; ++index) result->push_back(bytes[index]);
    if (count == kGroupSize) continue;

    // With Q as 16, "QQ==" gives byte 65 and leaves 16 << 4, whose low eight bits are zero. "QR=="
    // leaves 16, which is accepted only with kEndAnywhere.
    const bool has_leftover_bits = bytes[whole_bytes] != 0;
    success = (end_mode == kEndAnywhere || !has_leftover_bits) && (pad_mode != kPadRequired || padded);
    break;
  }

  if (used) *used = position;
  // On false, `result` still holds the bytes decoded so far, and zv_base64DecodeAndUnzip uses
  // them.
  return success && (end_mode != kEndOfInput || position == length);
}

bool Base64::DecodeFromArray(const char* data, std::size_t length, int flags, std::string* result,
                             std::size_t* used) {
  return DecodeFromArrayTemplate(data, length, flags, result, used);
}

bool Base64::DecodeFromArray(const char* data, std::size_t length, int flags, std::vector<char>* result,
                             std::size_t* used) {
  return DecodeFromArrayTemplate(data, length, flags, result, used);
}

bool Base64::DecodeFromArray(const char* data, std::size_t length, int flags,
                             std::vector<unsigned char>* result, std::size_t* used) {
  return DecodeFromArrayTemplate(data, length, flags, result, used);
}

}  // namespace OVRTCBase64
