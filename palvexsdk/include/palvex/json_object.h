#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

struct cJSON;
using PX_cJSON = cJSON;

#pragma GCC visibility push(default)

namespace PXVeltrane {

/// A JSON value, or a view of one inside another object. Keys match without regard to letter case, and 64-bit
/// integers keep every digit. Failures are a false result and, for writes, `last_error()`. Not thread-safe.
class JsonObject {
  struct ItemDeleter {
    void operator()(PX_cJSON* item) const;
  };
  using OwnedItem = std::unique_ptr<PX_cJSON, ItemDeleter>;

 public:
  /// Anything that can be written, except a flag. An object is copied; one without a value cannot be written.
  class Value {
   public:
    Value(const JsonObject& object);
    Value(const std::string& text);
    Value(const char* text) : Value(std::string(text)) {}
    Value(int number) : Value(long{number}) {}
    Value(unsigned int number) : Value(static_cast<unsigned long>(number)) {}
    Value(long number);
    Value(unsigned long number);
    Value(double number);

   private:
    friend class JsonObject;
    struct Adopt {};
    Value(Adopt, PX_cJSON* item) : item_(item) {}

    OwnedItem item_;
  };

  JsonObject() = default;
  explicit JsonObject(const std::string& text);
  explicit JsonObject(const JsonObject* other);
  JsonObject(const JsonObject& other);
  /// A view of an item that its owner keeps alive.
  explicit JsonObject(PX_cJSON* item);
  virtual ~JsonObject();
  JsonObject& operator=(const JsonObject& other);
  bool operator==(const JsonObject& other) const;

  bool Parse(const std::string& text);
  void Clear();
  bool IsEmpty() const;
  bool IsArray() const;
  std::string ToString() const;
  std::string ToFormattedString() const;
  int GetArraySize();
  const std::string& last_error() const { return last_error_; }

  /// A view of whatever is at that place, valid until this object is cleared, parsed, assigned or destroyed.
  /// While nothing is there, writes to the view change nothing here.
  JsonObject& operator[](const std::string& key);
  JsonObject& operator[](unsigned int index);
  /// Walks an array once. `visit` must not add or delete elements.
  void ForEachElement(const std::function<void(JsonObject&)>& visit);

  /// A text, number or flag as text; anything else is empty.
  std::string AsText() const;
  std::string operator()(const std::string& key) const;
  std::string operator()(unsigned int index) const;

  /// Gives the member names in order, then false once, then starts again.
  bool GetKey(std::string& key);
  void ResetTraversing();

  /// `Out` is JsonObject, std::string, bool, float, double, or a signed or unsigned int or long. It stays
  /// untouched unless the kind fits. A real is cut toward zero and saturates; an integer is cut to size.
  template <typename Out>
  bool Get(const std::string& key, Out& out) const {
    return Read(Find(key), out);
  }
  template <typename Out>
  bool Get(int index, Out& out) const {
    return Read(Find(index), out);
  }
  bool IsNull(const std::string& key) const;
  bool IsNull(int index) const;

  /// An object without a value becomes a JSON object. An existing key is refused.
  /// In every write of a flag, the unnamed parameter only selects the overload.
  bool Add(const std::string& key, Value value);
  bool Add(const std::string& key, bool value, bool);
  bool AddNull(const std::string& key);
  bool AddEmptySubObject(const std::string& key);
  bool AddEmptySubArray(const std::string& key);

  /// An object without a value becomes an array.
  bool Add(Value value);
  bool Add(int, bool value);
  bool AddNull();
  bool AddAsFirst(Value value);
  bool AddAsFirst(int, bool value);
  bool AddNullAsFirst();

  /// True also when nothing was there.
  bool Delete(const std::string& key);
  bool Delete(int index);

  /// False when nothing is there.
  bool Replace(const std::string& key, Value value);
  bool Replace(const std::string& key, bool value, bool);
  bool ReplaceWithNull(const std::string& key);
  bool Replace(int index, Value value);
  bool Replace(int index, int, bool value);
  bool ReplaceWithNull(int index);

 private:
  static Value Wrap(PX_cJSON* item) { return Value(Value::Adopt(), item); }
  static bool Read(PX_cJSON* item, JsonObject& out);
  static bool Read(PX_cJSON* item, std::string& out);
  static bool Read(PX_cJSON* item, bool& out);
  static bool Read(PX_cJSON* item, int& out);
  static bool Read(PX_cJSON* item, unsigned int& out);
  static bool Read(PX_cJSON* item, long& out);
  static bool Read(PX_cJSON* item, unsigned long& out);
  static bool Read(PX_cJSON* item, float& out);
  static bool Read(PX_cJSON* item, double& out);

  PX_cJSON* item() const;
  PX_cJSON* Find(const std::string& key) const;
  PX_cJSON* Find(int index) const;
  static JsonObject& Attach(std::unique_ptr<JsonObject>& view, std::function<PX_cJSON*()> locate);
  bool Fail(std::string error);
  bool RequireObject();
  bool RequireArray();
  bool RequireValue(const Value& value);
  bool PrepareArrayFor(const Value& value);

  OwnedItem own_tree_;
  // A view looks its item up at every use, so no change to the tree can leave it dangling.
  std::function<PX_cJSON*()> locate_;
  int key_cursor_ = 0;
  std::string last_error_;
  std::map<unsigned int, std::unique_ptr<JsonObject>> views_by_index_;
  std::map<std::string, std::unique_ptr<JsonObject>> views_by_key_;
};

}  // namespace PXVeltrane

#pragma GCC visibility pop
