#include "codec/json_helper.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/strings.h"

namespace Biz {
namespace {

/// RapidJSON 1.1.0 overflows on a number like 0.00000000001e-2147483639, and may then read far outside its
/// table of powers of ten.
bool HasHugeNegativeExponent(const char* text) {
  constexpr size_t kMostDigits = 9;
  bool quoted = false;
  for (const char* c = text; *c; ++c) {
    if (*c == '"') {
      quoted = !quoted;
    } else if (*c == '\\' && c[1]) {
      ++c;
    } else if (!quoted && (*c == 'e' || *c == 'E') && c[1] == '-') {
      if (std::strspn(c + 2, "0123456789") > kMostDigits) return true;
    }
  }
  return false;
}

}  // namespace

bool ParseJson(const std::string& text, rapidjson::Document* document) {
  // The parser would take a NUL for the end and overlook what follows it.
  return text.find('\0') == std::string::npos && !HasHugeNegativeExponent(text.c_str()) &&
         !document->Parse<rapidjson::kParseIterativeFlag>(text.c_str()).HasParseError();
}

std::string WriteJson(const rapidjson::Value& value) {
  rapidjson::StringBuffer text;
  rapidjson::Writer<rapidjson::StringBuffer> writer(text);
  value.Accept(writer);
  return {text.GetString(), text.GetSize()};
}

const rapidjson::Value& MemberOf(const rapidjson::Value& object, const char* name) {
  static const auto* const kNull = new rapidjson::Value;
  if (!object.IsObject()) return *kNull;
  const auto member = object.FindMember(name);
  return member == object.MemberEnd() ? *kNull : member->value;
}

bool ParseString(const rapidjson::Value& object, const char* name, std::string& out) {
  const rapidjson::Value& value = MemberOf(object, name);
  if (!value.IsNumber() && !value.IsBool()) return JsonHelper::fromJson(value, &out);
  out = WriteJson(value);
  return true;
}

bool ParseInt(const rapidjson::Value& object, const char* name, int& out) {
  const rapidjson::Value& value = MemberOf(object, name);
  if (value.IsString()) return base::StringToInt(value.GetString(), &out);
  if (!value.IsInt() && !value.IsBool()) return false;
  out = value.IsInt() ? value.GetInt() : value.GetBool();
  return true;
}

bool JsonHelper::toJson(const std::string& name, const std::string& value, rapidjson::Document* document) {
  return Add(name, JsonText(value, document->GetAllocator()), document);
}

bool JsonHelper::toJson(const std::string& name, const char* value, rapidjson::Document* document) {
  return Add(name, rapidjson::Value(rapidjson::StringRef(value)), document);
}

bool JsonHelper::toJsonBytes(const std::string& name, const std::string& bytes,
                             rapidjson::Document* document) {
  return toJson(name, base64Encode(bytes), document);
}

bool JsonHelper::fromJson(const rapidjson::Value& value, std::string* target) {
  if (!target || !value.IsString()) return false;
  *target = value.GetString();
  return true;
}

bool JsonHelper::fromJson(const rapidjson::Value& value, bool* target) {
  if (!target || !value.IsBool()) return false;
  *target = value.GetBool();
  return true;
}

bool JsonHelper::fromJsonBytes(const rapidjson::Value& value, std::string* target) {
  if (!fromJson(value, target)) return false;
  *target = base64Decode(*target);
  return true;
}

bool JsonHelper::Add(const std::string& name, rapidjson::Value value, rapidjson::Document* document) {
  document->AddMember(JsonText(name, document->GetAllocator()), value, document->GetAllocator());
  return true;
}

int64_t JsonHelper::IntegerOf(const rapidjson::Value& number) {
  if (number.IsInt64()) return number.GetInt64();
  if (number.IsUint64()) return static_cast<int64_t>(number.GetUint64());
  constexpr double kLimit = 0x1p63;
  return static_cast<int64_t>(std::clamp(number.GetDouble(), -kLimit, std::nextafter(kLimit, 0.0)));
}

}  // namespace Biz
