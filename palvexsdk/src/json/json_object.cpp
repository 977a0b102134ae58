#include "palvex/json_object.h"

#include "json/json_numbers.h"

namespace PXVeltrane {
namespace {

std::string TakePrint(char* print) {
  const std::unique_ptr<char, decltype(&cJSON_free)> owned(print, cJSON_free);
  return print ? print : "";
}

}  // namespace

void JsonObject::ItemDeleter::operator()(PX_cJSON* item) const { cJSON_Delete(item); }

JsonObject::JsonObject() = default;

JsonObject::JsonObject(const std::string& text) { Parse(text); }

JsonObject::JsonObject(const JsonObject* other) {
  if (other) *this = *other;
}

JsonObject::JsonObject(const JsonObject& other) { *this = other; }

JsonObject::JsonObject(PX_cJSON* item)
    : locate_(std::make_unique<std::function<PX_cJSON*()>>([item] { return item; })) {}

JsonObject::~JsonObject() = default;

JsonObject& JsonObject::operator=(const JsonObject& other) {
  // Copied before clearing: `other` may be this object or one of its views.
  OwnedItem copy(cJSON_Duplicate(other.item(), true));
  Clear();
  own_tree_ = std::move(copy);
  return *this;
}

bool JsonObject::operator==(const JsonObject& other) const { return ToString() == other.ToString(); }

bool JsonObject::Parse(const std::string& text) {
  Clear();
  const char* rest = text.c_str();
  own_tree_.reset(cJSON_ParseWithOpts(text.c_str(), &rest, false));
  if (!own_tree_) return Fail(std::string("prase json string error at ") + rest);
  json_numbers::Adopt(own_tree_.get(), text.c_str());
  return true;
}

void JsonObject::Clear() {
  views_by_index_.clear();
  views_by_key_.clear();
  own_tree_.reset();
  locate_.reset();
  ResetTraversing();
}

bool JsonObject::IsEmpty() const { return item() == nullptr; }

bool JsonObject::IsArray() const { return cJSON_IsArray(item()); }

std::string JsonObject::ToString() const { return TakePrint(cJSON_PrintUnformatted(item())); }

std::string JsonObject::ToFormattedString() const { return TakePrint(cJSON_Print(item())); }

int JsonObject::GetArraySize() { return IsArray() ? cJSON_GetArraySize(item()) : 0; }

JsonObject& JsonObject::operator[](const std::string& key) {
  return Attach(views_by_key_[key], [this, key] { return Find(key); });
}

JsonObject& JsonObject::operator[](unsigned int index) {
  return Attach(views_by_index_[index], [this, index] { return Find(static_cast<int>(index)); });
}

JsonObject& JsonObject::Attach(std::unique_ptr<JsonObject>& view, std::function<PX_cJSON*()> locate) {
  if (!view) view = std::make_unique<JsonObject>();
  // What was written to the view while nothing was at its place gives way to what is there now.
  if (locate()) view->own_tree_.reset();
  if (view->locate_) {
    *view->locate_ = std::move(locate);
  } else {
    view->locate_ = std::make_unique<std::function<PX_cJSON*()>>(std::move(locate));
  }
  return *view;
}

void JsonObject::ForEachElement(const std::function<void(JsonObject&)>& visit) {
  for (PX_cJSON* element = Find(0); element; element = element->next) {
    JsonObject view(element);
    visit(view);
  }
}

bool JsonObject::GetKey(std::string& key) {
  if (IsArray()) return false;
  const PX_cJSON* member = cJSON_GetArrayItem(item(), key_cursor_);
  if (!member) {
    ResetTraversing();
    return false;
  }
  key = member->string;
  ++key_cursor_;
  return true;
}

void JsonObject::ResetTraversing() { key_cursor_ = 0; }

PX_cJSON* JsonObject::item() const { return own_tree_ ? own_tree_.get() : locate_ ? (*locate_)() : nullptr; }

PX_cJSON* JsonObject::Find(const std::string& key) const {
  PX_cJSON* const object = item();
  return cJSON_IsObject(object) ? cJSON_GetObjectItem(object, key.c_str()) : nullptr;
}

PX_cJSON* JsonObject::Find(int index) const {
  PX_cJSON* const array = item();
  return cJSON_IsArray(array) ? cJSON_GetArrayItem(array, index) : nullptr;
}

bool JsonObject::Fail(std::string error) {
  last_error_ = std::move(error);
  return false;
}

}  // namespace PXVeltrane
