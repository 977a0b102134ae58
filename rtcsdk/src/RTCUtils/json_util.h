#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace OVRTCMediaSdk {

using Json = nlohmann::json;

// None of these throws, whatever the shape of the value.

/// Nothing for a text that is not JSON, or that nests so deeply that copying it would overflow the stack.
std::optional<Json> ParseJson(std::string_view text);
/// Compact, with bytes that are not UTF-8 replaced.
std::string Dump(const Json& value);
/// Indented, with secrets masked.
std::string DumpForLog(const Json& value);

/// Null when `object` is not an object or lacks the key.
const Json& Member(const Json& object, const char* key);
std::optional<std::string> TextMember(const Json& object, const char* key);
/// A fraction is cut off; a number beyond 32 bits gives nothing.
std::optional<int> IntMember(const Json& object, const char* key);
/// The value itself if it is an object, else an empty one.
Json AsObject(Json value);

void LogDroppedMessage(std::string_view reason);

}  // namespace OVRTCMediaSdk
