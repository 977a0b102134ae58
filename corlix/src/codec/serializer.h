#pragma once

// A record lists its members once, as `archive(L"name", member)` calls in a member template `serialize`.

#include <string>
#include <vector>

#include "base/utf.h"
#include "codec/json_helper.h"

namespace srlz {
namespace internal {

inline std::string StringNameConvert(const wchar_t* name) { return base::WideToUTF8(name); }

std::string WritePrettyJson(const rapidjson::Value& value);

}  // namespace internal

/// Owns neither the value that it writes nor the allocator.
struct oarchive_rapidjson {
  rapidjson::Value* value;
  Biz::JsonAllocator* allocator;

  template <typename Member>
  void operator()(const wchar_t* name, const Member& member);
};

inline void serialize_save(oarchive_rapidjson& archive, const std::string& text) {
  archive.value->SetString(text.c_str(), *archive.allocator);
}
inline void serialize_save(oarchive_rapidjson& archive, bool flag) { archive.value->SetBool(flag); }
inline void serialize_save(oarchive_rapidjson& archive, int32_t number) { archive.value->SetInt(number); }
inline void serialize_save(oarchive_rapidjson& archive, int64_t number) { archive.value->SetInt64(number); }

template <typename Record>
void serialize_save(oarchive_rapidjson& archive, const Record& record) {
  record.serialize(archive);
}

template <typename Element>
void serialize_save(oarchive_rapidjson& archive, const std::vector<Element>& elements) {
  archive.value->SetArray();
  for (const Element& element : elements) {
    rapidjson::Value value;
    oarchive_rapidjson inner{&value, archive.allocator};
    serialize_save(inner, element);
    archive.value->PushBack(value, *archive.allocator);
  }
}

template <typename Member>
void oarchive_rapidjson::operator()(const wchar_t* name, const Member& member) {
  if (!value->IsObject()) value->SetObject();
  rapidjson::Value saved;
  oarchive_rapidjson inner{&saved, allocator};
  serialize_save(inner, member);
  value->AddMember(Biz::JsonText(internal::StringNameConvert(name), *allocator), saved, *allocator);
}

/// A view of one value. A member that is missing, or of another kind or range, leaves its field as it was.
struct iarchive_rapidjson {
  const rapidjson::Value& value;

  template <typename Field>
  void operator()(const wchar_t* name, Field& field) const {
    serialize_load(iarchive_rapidjson{Biz::MemberOf(value, internal::StringNameConvert(name).c_str())},
                   field);
  }
};

inline void serialize_load(const iarchive_rapidjson& archive, std::string& text) {
  Biz::JsonHelper::fromJson(archive.value, &text);
}
inline void serialize_load(const iarchive_rapidjson& archive, bool& flag) {
  Biz::JsonHelper::fromJson(archive.value, &flag);
}
inline void serialize_load(const iarchive_rapidjson& archive, int32_t& number) {
  if (archive.value.IsInt()) number = archive.value.GetInt();
}
inline void serialize_load(const iarchive_rapidjson& archive, int64_t& number) {
  if (archive.value.IsInt64()) number = archive.value.GetInt64();
}

}  // namespace srlz

namespace rapid_json {

/// Leaves `out` alone for a record without members.
template <typename Record>
void JsonStrFromClass(std::string& out, const Record& record, bool pretty) {
  Biz::JsonPool pool;
  rapidjson::Value value;
  srlz::oarchive_rapidjson archive{&value, pool.get()};
  serialize_save(archive, record);
  if (value.IsObject() || value.IsArray())
    out = pretty ? srlz::internal::WritePrettyJson(value) : Biz::WriteJson(value);
}

template <typename Record>
std::string CompactJson(const Record& record) {
  std::string text;
  JsonStrFromClass(text, record, false);
  return text;
}

}  // namespace rapid_json
