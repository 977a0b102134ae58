#pragma once

// The messages of the log-commit service. Every field is optional. MessagePack keys a field by its number,
// which is its position from 1, and JSON by its name.

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace pendrelLogModel {

using TextMap = std::map<std::string, std::string>;
using SizeMap = std::map<std::string, int32_t>;

template <typename Value>
struct Field {
  const char* name;
  bool present = false;
  Value value{};
};

/// What all five records can do. Reading does not clear first: scalars are replaced, lists grow and maps
/// merge; after a failure the record keeps what was read before it.
template <typename Derived>
class Record {
 public:
  void clear() { self() = Derived(); }
  bool isInitialized() const { return true; }
  /// Does nothing; copy by assignment.
  void copyFrom(const Derived&) {}
  std::string debugString() const { return {}; }
  std::string shortDebugString() const { return {}; }

  /// Appends.
  bool packb(std::string* out) const;
  /// Removes what it reads from the front.
  bool unpackb(std::string* in);

  /// Adds members to an object.
  bool toJson(rapidjson::Document* document) const;
  /// ASCII only. False, with `out` unchanged, when a field is not UTF-8.
  bool toJson(std::string* out) const;
  /// A member may also be named by its field's number.
  bool fromJson(const rapidjson::Value& object);
  bool fromJson(const std::string& text);

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }
};

/// Calls `visit(number, field)` for each field in order, until one answers false.
template <typename AnyRecord, typename Visit>
bool VisitFields(AnyRecord& record, Visit visit) {
  int number = 0;
  return std::apply([&](auto&... fields) { return (visit(++number, fields) && ...); },
                    AnyRecord::Fields(record));
}

#define PENDREL_FIELD(Type, name)                                       \
 private:                                                               \
  Field<Type> name##_{#name};                                           \
                                                                        \
 public:                                                                \
  bool has_##name() const { return name##_.present; }                   \
  const Type& name() const { return name##_.value; }                    \
  Type* mutable_##name() {                                              \
    name##_.present = true;                                             \
    return &name##_.value;                                              \
  }                                                                     \
  void set_##name(Type value) { *mutable_##name() = std::move(value); } \
  void clear_##name() { name##_ = {#name}; }

class LogCommitItem : public Record<LogCommitItem> {
  PENDREL_FIELD(std::string, bizType)
  PENDREL_FIELD(std::vector<std::string>, logs)

  template <typename Self>
  static auto Fields(Self& self) {
    return std::tie(self.bizType_, self.logs_);
  }
};

class LogCommitRequest : public Record<LogCommitRequest> {
  PENDREL_FIELD(std::string, storageType)
  PENDREL_FIELD(std::vector<LogCommitItem>, logCommitItems)
  PENDREL_FIELD(TextMap, extensions)

  template <typename Self>
  static auto Fields(Self& self) {
    return std::tie(self.storageType_, self.logCommitItems_, self.extensions_);
  }
};

class LogCommitResponse : public Record<LogCommitResponse> {
  PENDREL_FIELD(bool, success)
  PENDREL_FIELD(SizeMap, resultSizeMap)

  template <typename Self>
  static auto Fields(Self& self) {
    return std::tie(self.success_, self.resultSizeMap_);
  }
};

class LogUploadRequest : public Record<LogUploadRequest> {
  PENDREL_FIELD(std::string, bizType)
  PENDREL_FIELD(std::string, mediaId)
  PENDREL_FIELD(TextMap, extensions)
  PENDREL_FIELD(std::string, fileType)

  template <typename Self>
  static auto Fields(Self& self) {
    return std::tie(self.bizType_, self.mediaId_, self.extensions_, self.fileType_);
  }
};

class LogUploadResponse : public Record<LogUploadResponse> {
  PENDREL_FIELD(bool, success)

  template <typename Self>
  static auto Fields(Self& self) {
    return std::tie(self.success_);
  }
};

#undef PENDREL_FIELD

}  // namespace pendrelLogModel
