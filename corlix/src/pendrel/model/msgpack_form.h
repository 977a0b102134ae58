#pragma once

#include "codec/msgpack_helper.h"
#include "pendrel/model/log_model.h"

namespace pendrelLogModel {

/// Appends a record, or a value of any field, to a string.
class Packer {
 public:
  explicit Packer(std::string* out) : out_(out) {}

  bool Pack(const std::string& text) { return Biz::MsgPackHelper::packb(text, out_); }
  bool Pack(bool flag) { return Biz::MsgPackHelper::packb(flag, out_); }
  bool Pack(int32_t number) { return Biz::MsgPackHelper::packb(number, out_); }

  template <typename Element>
  bool Pack(const std::vector<Element>& elements) {
    bool ok = Biz::MsgPackHelper::packArrayHead(elements.size(), out_);
    for (const Element& element : elements) ok = ok && Pack(element);
    return ok;
  }

  template <typename Value>
  bool Pack(const std::map<std::string, Value>& entries) {
    bool ok = Biz::MsgPackHelper::packMapHead(entries.size(), out_);
    for (const auto& [key, value] : entries) ok = ok && Pack(key) && Pack(value);
    return ok;
  }

  template <typename AnyRecord>
  bool Pack(const AnyRecord& record) {
    const size_t present =
        std::apply([](auto&... fields) { return (0u + ... + fields.present); }, AnyRecord::Fields(record));
    return Biz::MsgPackHelper::packMapHead(present, out_) &&
           VisitFields(record, [&](int number, auto& field) {
             return !field.present || (Pack(number) && Pack(field.value));
           });
  }

 private:
  std::string* out_;
};

/// Reads records from the front of a string. Declared counts are not trusted: memory grows with what was
/// read.
class Unpacker {
 public:
  explicit Unpacker(std::string* in) : in_(in) {}

  /// A nil leaves `value` alone; anything else that is read whole also sets `present`.
  template <typename Value>
  bool ReadOrNil(Value& value, bool& present) {
    cmp_object_t head;
    if (!in_.ReadHead(&head)) return false;
    if (cmp_object_is_nil(&head)) return true;
    if (!Read(head, value)) return false;
    present = true;
    return true;
  }

 private:
  bool Read(const cmp_object_t& head, std::string& text) { return in_.ReadText(head, &text); }
  bool Read(const cmp_object_t& head, bool& flag) { return cmp_object_as_bool(&head, &flag); }
  bool Read(const cmp_object_t& head, int32_t& number) { return cmp_object_as_int(&head, &number); }

  template <typename Element>
  bool Read(const cmp_object_t& head, std::vector<Element>& elements) {
    uint32_t left = 0;
    if (!cmp_object_as_array(&head, &left)) return false;
    for (; left > 0; --left) {
      Element element;
      bool keep = std::is_same_v<Element, LogCommitItem>;  // A nil record is an empty one.
      if (!ReadOrNil(element, keep)) return false;
      if (keep) elements.push_back(std::move(element));
    }
    return true;
  }

  template <typename Value>
  bool Read(const cmp_object_t& head, std::map<std::string, Value>& entries) {
    uint32_t left = 0;
    if (!cmp_object_as_map(&head, &left)) return false;
    for (; left > 0; --left) {
      std::string key;
      Value value{};
      bool has_key = false;
      bool has_value = false;
      if (!ReadOrNil(key, has_key) || !ReadOrNil(value, has_value)) return false;
      if (has_key && has_value) entries[key] = std::move(value);
    }
    return true;
  }

  template <typename AnyRecord>
  bool Read(const cmp_object_t& head, AnyRecord& record) {
    uint32_t left = 0;
    if (!cmp_object_as_map(&head, &left)) return false;
    for (; left > 0; --left) {
      int64_t key = 0;
      if (!in_.ReadInteger(&key)) return false;
      bool known = false;
      const bool ok = VisitFields(record, [&](int number, auto& field) {
        known |= number == key;
        return number != key || ReadOrNil(field.value, field.present);
      });
      if (!ok || (!known && !in_.SkipObject())) return false;
    }
    return true;
  }

  Biz::MsgPackReader in_;
};

}  // namespace pendrelLogModel
