#include <limits>

#include "json/json_numbers.h"
#include "palvex/json_object.h"

namespace PXVeltrane {
namespace {

template <typename Number>
bool ReadNumber(const cJSON* item, Number& out) {
  using Limits = std::numeric_limits<Number>;
  if (!json_numbers::IsNumber(item)) return false;
  const double real = item->valuedouble;
  if (Limits::is_integer && json_numbers::IsInteger(item)) {
    out = static_cast<Number>(json_numbers::IntegerBits(item));
  } else if (real <= static_cast<double>(Limits::lowest())) {
    out = Limits::lowest();
  } else if (real >= static_cast<double>(Limits::max())) {
    out = Limits::max();
  } else {
    out = static_cast<Number>(real);
  }
  return true;
}

}  // namespace

std::string JsonObject::AsText() const {
  const PX_cJSON* const value = item();
  if (cJSON_IsString(value)) return value->valuestring;
  if (cJSON_IsBool(value)) return cJSON_IsTrue(value) ? "true" : "false";
  return json_numbers::IsNumber(value) ? json_numbers::Render(value) : std::string();
}

std::string JsonObject::operator()(const std::string& key) const { return JsonObject(Find(key)).AsText(); }

std::string JsonObject::operator()(unsigned int index) const {
  return JsonObject(Find(static_cast<int>(index))).AsText();
}

bool JsonObject::IsNull(const std::string& key) const { return cJSON_IsNull(Find(key)); }

bool JsonObject::IsNull(int index) const { return cJSON_IsNull(Find(index)); }

bool JsonObject::Read(PX_cJSON* item, JsonObject& out) {
  if (item) out = JsonObject(item);
  return item != nullptr;
}

bool JsonObject::Read(PX_cJSON* item, std::string& out) {
  if (!cJSON_IsString(item)) return false;
  out = item->valuestring;
  return true;
}

bool JsonObject::Read(PX_cJSON* item, bool& out) {
  if (!cJSON_IsBool(item)) return false;
  out = cJSON_IsTrue(item);
  return true;
}

bool JsonObject::Read(PX_cJSON* item, int& out) { return ReadNumber(item, out); }
bool JsonObject::Read(PX_cJSON* item, unsigned int& out) { return ReadNumber(item, out); }
bool JsonObject::Read(PX_cJSON* item, long& out) { return ReadNumber(item, out); }
bool JsonObject::Read(PX_cJSON* item, unsigned long& out) { return ReadNumber(item, out); }
bool JsonObject::Read(PX_cJSON* item, float& out) { return ReadNumber(item, out); }
bool JsonObject::Read(PX_cJSON* item, double& out) { return ReadNumber(item, out); }

}  // namespace PXVeltrane
