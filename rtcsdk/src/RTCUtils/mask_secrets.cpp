#include <algorithm>

#include "rtcsdk/logger.h"

namespace OVRTCMediaSdk {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

struct Span {
  std::size_t begin = kNone;
  std::size_t end = kNone;
};

// The text value of the JSON member whose key ends at `position`. A JSON text nested in a string has its
// quotes escaped, so the value ends at a quote with as many backslashes as the one that opened it.
Span MemberValue(std::string_view text, std::size_t position) {
  for (const char expected : {'"', ':', '"'}) {
    position = text.find_first_not_of("\\ \t\r\n", position);
    if (position == kNone || text[position] != expected) return {};
    ++position;
  }
  const auto backslashes_before = [text](std::size_t quote) {
    return quote - text.find_last_not_of('\\', quote - 1) - 1;
  };
  const std::size_t depth = backslashes_before(position - 1);
  for (auto quote = text.find('"', position); quote != kNone; quote = text.find('"', quote + 1)) {
    if (backslashes_before(quote) % (2 * depth + 2) == depth) return {position, quote - depth};
  }
  return {position, text.size()};
}

Span RestOfSdpLine(std::string_view text, std::size_t position) {
  return {position, std::min(text.find_first_of("\r\n\"", position), text.size())};
}

struct Secret {
  std::string_view marker;
  Span (*find_value)(std::string_view text, std::size_t after_marker);
};

// A whole "sdp" member goes because its compressed form carries the ICE password too.
constexpr Secret kSecrets[] = {
    {"\"token", MemberValue}, {"\"sdp", MemberValue}, {"a=ice-pwd:", RestOfSdpLine}};

std::string Mask(std::string_view text, const Secret& secret) {
  std::string masked;
  std::size_t copied = 0;
  for (auto found = text.find(secret.marker); found != kNone;
       found = text.find(secret.marker, std::max(copied, found + 1))) {
    const Span value = secret.find_value(text, found + secret.marker.size());
    if (value.begin == kNone) continue;
    masked.append(text.substr(copied, value.begin - copied)).append("***");
    copied = value.end;
  }
  return masked.append(text.substr(copied));
}

}  // namespace

std::string MaskSecrets(std::string_view text) {
  std::string masked(text);
  for (const Secret& secret : kSecrets) masked = Mask(masked, secret);
  return masked;
}

}  // namespace OVRTCMediaSdk
