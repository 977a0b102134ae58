#pragma once

#include <iostream>

#include "codec/json_helper.h"
#include "pendrel/model/log_model.h"

namespace pendrelLogModel {

/// Turns a record, or a value of any field, into JSON.
class JsonWriter {
 public:
  explicit JsonWriter(Biz::JsonAllocator& allocator) : allocator_(allocator) {}

  template <typename AnyRecord>
  void AddFields(const AnyRecord& record, rapidjson::Value& object) {
    VisitFields(record, [&](int, auto& field) {
      if (field.present) object.AddMember(rapidjson::StringRef(field.name), Write(field.value), allocator_);
      return true;
    });
  }

 private:
  rapidjson::Value Write(const std::string& text) { return Biz::JsonText(text, allocator_); }
  rapidjson::Value Write(bool flag) { return rapidjson::Value(flag); }
  rapidjson::Value Write(int32_t number) { return rapidjson::Value(number); }

  rapidjson::Value Write(const LogCommitItem& item) {
    rapidjson::Value object(rapidjson::kObjectType);
    AddFields(item, object);
    return object;
  }

  template <typename Element>
  rapidjson::Value Write(const std::vector<Element>& elements) {
    rapidjson::Value array(rapidjson::kArrayType);
    for (const Element& element : elements) array.PushBack(Write(element), allocator_);
    return array;
  }

  template <typename Value>
  rapidjson::Value Write(const std::map<std::string, Value>& entries) {
    rapidjson::Value object(rapidjson::kObjectType);
    for (const auto& [key, value] : entries) object.AddMember(Write(key), Write(value), allocator_);
    return object;
  }

  Biz::JsonAllocator& allocator_;
};

/// The way back. False for a value of the wrong kind.
class JsonReader {
 public:
  template <typename AnyRecord>
  static bool ReadFields(const rapidjson::Value& object, AnyRecord& record) {
    if (!object.IsObject()) return false;
    for (const auto& member : object.GetObject()) {
      const std::string key = member.name.GetString();
      bool known = false;
      const bool ok = VisitFields(record, [&](int number, auto& field) {
        if (key != field.name && key != std::to_string(number)) return true;
        known = true;
        if (member.value.IsNull()) return true;
        if (!Read(member.value, field.value)) return false;
        field.present = true;
        return true;
      });
      if (!ok) return false;
      if (!known)
        std::cout << "unknown json value. key=" << key << " value_type=" << member.value.GetType()
                  << std::endl;
    }
    return true;
  }

 private:
  template <typename Scalar>
  static bool Read(const rapidjson::Value& json, Scalar& scalar) {
    return Biz::JsonHelper::fromJson(json, &scalar);
  }

  static bool Read(const rapidjson::Value& json, LogCommitItem& item) { return ReadFields(json, item); }

  template <typename Element>
  static bool Read(const rapidjson::Value& json, std::vector<Element>& elements) {
    if (!json.IsArray()) return false;
    for (const rapidjson::Value& value : json.GetArray()) {
      Element element;
      if (!Read(value, element)) return false;
      elements.push_back(std::move(element));
    }
    return true;
  }

  template <typename Value>
  static bool Read(const rapidjson::Value& json, std::map<std::string, Value>& entries) {
    if (!json.IsObject()) return false;
    for (const auto& member : json.GetObject()) {
      Value value{};
      if (!Read(member.value, value)) return false;
      entries[member.name.GetString()] = std::move(value);
    }
    return true;
  }
};

}  // namespace pendrelLogModel
