#pragma once

#include <string>
#include <string_view>

#include "pendrel/pendrel.h"

namespace pendrel {

struct Record {
  std::string_view module;
  std::string_view category;
  PendrelLevel level;
  std::string_view message;
};

inline std::string_view TextOf(const char* text) { return text ? text : ""; }

/// A JSON object.
std::string FormatParams(const PendrelKeyValuePair* pairs, uint32_t count);
/// A JSON object, stamped with the current time, and a line feed.
std::string FormatLine(const Record& record, std::string_view params);

}  // namespace pendrel
