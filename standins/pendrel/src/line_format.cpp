#include "line_format.h"

#include <algorithm>
#include <chrono>

namespace pendrel {
namespace {

void AppendQuoted(std::string_view text, std::string* out) {
  constexpr std::string_view kControlPrefix = "\\u00";
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  // A record is JSON itself and so full of quotes; growing the string for each would double the cost of a
  // line.
  const size_t start = out->size();
  out->resize(start + text.size() * (kControlPrefix.size() + 2) + 2);
  char* next = out->data() + start;
  *next++ = '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      next = std::copy(kControlPrefix.begin(), kControlPrefix.end(), next);
      *next++ = kHexDigits[byte >> 4];
      *next++ = kHexDigits[byte & 15];
    } else {
      if (c == '"' || c == '\\') *next++ = '\\';
      *next++ = c;
    }
  }
  *next++ = '"';
  out->resize(next - out->data());
}

}  // namespace

std::string FormatParams(const PendrelKeyValuePair* pairs, uint32_t count) {
  std::string params = "{";
  for (uint32_t i = 0; pairs && i < count; ++i) {
    if (i > 0) params += ',';
    AppendQuoted(TextOf(pairs[i].key), &params);
    params += ':';
    AppendQuoted(TextOf(pairs[i].value), &params);
  }
  return params + '}';
}

std::string FormatLine(const Record& record, std::string_view params) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::string line;
  line.reserve(256 + params.size() + record.message.size() * 6);
  line.append("{\"time\":").append(std::to_string(now / std::chrono::milliseconds(1)));
  line.append(",\"level\":").append(std::to_string(record.level));
  AppendQuoted(record.module, &line.append(",\"module\":"));
  AppendQuoted(record.category, &line.append(",\"category\":"));
  line.append(",\"params\":").append(params);
  AppendQuoted(record.message, &line.append(",\"message\":"));
  line.append("}\n");
  return line;
}

}  // namespace pendrel
