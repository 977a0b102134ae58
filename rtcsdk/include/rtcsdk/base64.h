#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rtcsdk/export.h"

namespace OVRTCBase64 {

/// Base64 in the standard alphabet of RFC 4648.
class RTCSDK_API Base64 {
 public:
  /// Decoding takes one value of each group. A group left out acts as its middle value.
  enum DecodeFlag : int {
    kParseStrict = 1,
    kParseSkipWhitespace = 2,
    kParseAny = 3,  ///< Skips whitespace, invalid characters and misplaced padding.
    kParseMask = 3,

    kPadRequired = 4,
    kPadOptional = 8,
    kPadForbidden = 12,
    kPadMask = 12,

    kEndOfInput = 16,      ///< The whole input must be used.
    kEndAtCharacter = 32,  ///< May stop at a character that it cannot use.
    kEndAnywhere = 48,     ///< The same, and leftover bits need not be zero.
    kEndMask = 48,
  };
  static constexpr int kStrict = kParseStrict | kPadRequired | kEndOfInput;

  /// "=" is not one.
  static bool IsBase64Char(char character);
  /// The character's successor in the alphabet, wrapping round.
  static bool GetNextBase64Char(char character, char* next);
  static bool IsBase64Encoded(const std::string& text);

  static void EncodeFromArray(const void* data, std::size_t length, std::string* result);
  /// `result` holds the bytes before the stop even on failure. `used` (may be null) receives the position.
  static bool DecodeFromArray(const char* data, std::size_t length, int flags, std::string* result,
                              std::size_t* used);
  static bool DecodeFromArray(const char* data, std::size_t length, int flags, std::vector<char>* result,
                              std::size_t* used);
  static bool DecodeFromArray(const char* data, std::size_t length, int flags,
                              std::vector<unsigned char>* result, std::size_t* used);

  /// Reads up to four six-bit values from `*position` on into `group`, and returns how many.
  static std::size_t GetNextQuantum(int parse_mode, bool pads_forbidden, const char* data, std::size_t length,
                                    std::size_t* position, unsigned char* group, bool* padded);

 private:
  template <typename Bytes>
  static bool DecodeFromArrayTemplate(const char* data, std::size_t length, int flags, Bytes* result,
                                      std::size_t* used);
};

}  // namespace OVRTCBase64
