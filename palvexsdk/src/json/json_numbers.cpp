#include "json/json_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

namespace json_numbers {
namespace {

enum Kind { kSigned, kUnsigned, kReal };

cJSON* CreateRaw(const std::string& literal, double value, Kind kind) {
  cJSON* item = cJSON_CreateRaw(literal.c_str());
  if (!item) return nullptr;
  item->valuedouble = value;
  item->valueint = kind;
  return item;
}

// The standard's conversions ignore the locale, which the host may have changed.
template <typename... Format>
std::string RealText(double value, Format... format) {
  char text[64];
  return {text, std::to_chars(text, text + sizeof text, value, format...).ptr};
}

template <typename Number>
bool ParseWhole(std::string_view token, Number& value) {
  const auto [rest, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return error == std::errc() && rest == token.data() + token.size();
}

std::string_view TakeNumberToken(const char*& source) {
  for (bool in_string = false; *source && (in_string || !std::strchr("-0123456789", *source)); ++source) {
    if (*source == '"') in_string = !in_string;
    if (*source == '\\' && source[1]) ++source;
  }
  const std::string_view token(source, std::strspn(source, "+-.0123456789eE"));
  source += token.size();
  return token;
}

cJSON* FromToken(std::string_view token, double parsed) {
  if (long value; ParseWhole(token, value)) return Create(value);
  if (unsigned long value; ParseWhole(token, value)) return Create(value);
  return Create(parsed);
}

void AdoptInDocumentOrder(cJSON* item, const char*& source) {
  for (cJSON* child = item->child; child; child = child->next) AdoptInDocumentOrder(child, source);
  if (!cJSON_IsNumber(item)) return;
  cJSON* converted = FromToken(TakeNumberToken(source), item->valuedouble);
  if (!converted) return;
  item->type = converted->type;
  item->valueint = converted->valueint;
  std::swap(item->valuestring, converted->valuestring);
  cJSON_Delete(converted);
}

}  // namespace

cJSON* Create(long value) { return CreateRaw(std::to_string(value), static_cast<double>(value), kSigned); }

cJSON* Create(unsigned long value) {
  return CreateRaw(std::to_string(value), static_cast<double>(value), kUnsigned);
}

cJSON* Create(double value) {
  if (!std::isfinite(value)) return cJSON_CreateNull();
  // The point keeps a whole real from coming back as an integer.
  const std::string literal = RealText(value);
  return CreateRaw(literal.find_first_of(".e") == std::string::npos ? literal + ".0" : literal, value, kReal);
}

void Adopt(cJSON* root, const char* source) { AdoptInDocumentOrder(root, source); }

bool IsInteger(const cJSON* item) { return IsNumber(item) && item->valueint != kReal; }

uint64_t IntegerBits(const cJSON* item) { return std::strtoull(item->valuestring, nullptr, 10); }

std::string Render(const cJSON* item) {
  if (IsInteger(item)) return item->valuestring;
  const double magnitude = std::fabs(item->valuedouble);
  const bool scientific = magnitude < 1e-6 || magnitude > 1e9;
  return RealText(item->valuedouble, scientific ? std::chars_format::scientific : std::chars_format::fixed,
                  6);
}

}  // namespace json_numbers
