#include "json/json_numbers.h"
#include "palvex/json_object.h"

namespace PXVeltrane {

JsonObject::Value::Value(const JsonObject& object) : item_(cJSON_Duplicate(object.item(), true)) {}
JsonObject::Value::Value(const std::string& text) : item_(cJSON_CreateString(text.c_str())) {}
JsonObject::Value::Value(long number) : item_(json_numbers::Create(number)) {}
JsonObject::Value::Value(unsigned long number) : item_(json_numbers::Create(number)) {}
JsonObject::Value::Value(double number) : item_(json_numbers::Create(number)) {}

bool JsonObject::RequireObject() {
  return cJSON_IsObject(item()) || Fail(IsEmpty() ? "json data is null!" : "not a json object! json array?");
}

bool JsonObject::RequireArray() {
  return IsArray() || Fail(IsEmpty() ? "json data is null!" : "not a json array! json object?");
}

// An object without a value prints as an empty text, which does not parse.
bool JsonObject::RequireValue(const Value& value) {
  return value.item_ || Fail("prase json string error at ");
}

bool JsonObject::PrepareArrayFor(const Value& value) {
  if (IsEmpty()) own_tree_.reset(cJSON_CreateArray());
  if (IsEmpty()) return Fail("create sub empty array error!");
  return RequireArray() && RequireValue(value);
}

bool JsonObject::Add(const std::string& key, Value value) {
  if (IsEmpty()) own_tree_.reset(cJSON_CreateObject());
  if (IsEmpty()) return Fail("create sub empty object error!");
  if (!RequireObject()) return false;
  if (Find(key)) return Fail("key exists!");
  if (!RequireValue(value) || !cJSON_AddItemToObject(item(), key.c_str(), value.item_.get())) return false;
  value.item_.release();
  ResetTraversing();
  return true;
}

bool JsonObject::Add(Value value) {
  return PrepareArrayFor(value) && cJSON_AddItemToArray(item(), value.item_.release());
}

bool JsonObject::AddAsFirst(Value value) {
  return PrepareArrayFor(value) && cJSON_InsertItemInArray(item(), 0, value.item_.release());
}

bool JsonObject::Delete(const std::string& key) {
  if (!RequireObject()) return false;
  cJSON_DeleteItemFromObject(item(), key.c_str());
  ResetTraversing();
  return true;
}

bool JsonObject::Delete(int index) {
  if (!RequireArray()) return false;
  cJSON_DeleteItemFromArray(item(), index);
  return true;
}

bool JsonObject::Replace(const std::string& key, Value value) {
  return RequireObject() && RequireValue(value) && Find(key) &&
         cJSON_ReplaceItemInObject(item(), key.c_str(), value.item_.release());
}

bool JsonObject::Replace(int index, Value value) {
  return RequireArray() && RequireValue(value) && Find(index) &&
         cJSON_ReplaceItemInArray(item(), index, value.item_.release());
}

bool JsonObject::Add(const std::string& key, bool value, bool) {
  return Add(key, Wrap(cJSON_CreateBool(value)));
}
bool JsonObject::Add(int, bool value) { return Add(Wrap(cJSON_CreateBool(value))); }
bool JsonObject::AddAsFirst(int, bool value) { return AddAsFirst(Wrap(cJSON_CreateBool(value))); }
bool JsonObject::Replace(const std::string& key, bool value, bool) {
  return Replace(key, Wrap(cJSON_CreateBool(value)));
}
bool JsonObject::Replace(int index, int, bool value) { return Replace(index, Wrap(cJSON_CreateBool(value))); }

bool JsonObject::AddNull(const std::string& key) { return Add(key, Wrap(cJSON_CreateNull())); }
bool JsonObject::AddNull() { return Add(Wrap(cJSON_CreateNull())); }
bool JsonObject::AddNullAsFirst() { return AddAsFirst(Wrap(cJSON_CreateNull())); }
bool JsonObject::ReplaceWithNull(const std::string& key) { return Replace(key, Wrap(cJSON_CreateNull())); }
bool JsonObject::ReplaceWithNull(int index) { return Replace(index, Wrap(cJSON_CreateNull())); }

bool JsonObject::AddEmptySubObject(const std::string& key) { return Add(key, Wrap(cJSON_CreateObject())); }
bool JsonObject::AddEmptySubArray(const std::string& key) { return Add(key, Wrap(cJSON_CreateArray())); }

}  // namespace PXVeltrane
