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
  JsonObject();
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

  /// The member or element, read if its kind fits, else `out` stays untouched. A number is read by every
  /// numeric type: a real is cut toward zero and saturates, an integer is cut to size.
  bool Get(const std::string& key, JsonObject& out) const;
  bool Get(const std::string& key, std::string& out) const;
  bool Get(const std::string& key, int& out) const;
  bool Get(const std::string& key, unsigned int& out) const;
  bool Get(const std::string& key, long& out) const;
  bool Get(const std::string& key, unsigned long& out) const;
  bool Get(const std::string& key, bool& out) const;
  bool Get(const std::string& key, float& out) const;
  bool Get(const std::string& key, double& out) const;
  bool Get(int index, JsonObject& out) const;
  bool Get(int index, std::string& out) const;
  bool Get(int index, int& out) const;
  bool Get(int index, unsigned int& out) const;
  bool Get(int index, long& out) const;
  bool Get(int index, unsigned long& out) const;
  bool Get(int index, bool& out) const;
  bool Get(int index, float& out) const;
  bool Get(int index, double& out) const;
  bool IsNull(const std::string& key) const;
  bool IsNull(int index) const;

  /// An object without a value becomes a JSON object. An existing key is refused. A JsonObject is copied,
  /// and one without a value cannot be written.
  /// In every write of a flag, the unnamed parameter only selects the overload.
  bool Add(const std::string& key, const JsonObject& value);
  bool Add(const std::string& key, const std::string& value);
  bool Add(const std::string& key, int value);
  bool Add(const std::string& key, unsigned int value);
  bool Add(const std::string& key, long value);
  bool Add(const std::string& key, unsigned long value);
  bool Add(const std::string& key, bool value, bool);
  bool Add(const std::string& key, float value);
  bool Add(const std::string& key, double value);
  bool AddNull(const std::string& key);
  bool AddEmptySubObject(const std::string& key);
  bool AddEmptySubArray(const std::string& key);

  /// An object without a value becomes an array.
  bool Add(const JsonObject& value);
  bool Add(const std::string& value);
  bool Add(int value);
  bool Add(unsigned int value);
  bool Add(long value);
  bool Add(unsigned long value);
  bool Add(int, bool value);
  bool Add(float value);
  bool Add(double value);
  bool AddNull();
  bool AddAsFirst(const JsonObject& value);
  bool AddAsFirst(const std::string& value);
  bool AddAsFirst(int value);
  bool AddAsFirst(unsigned int value);
  bool AddAsFirst(long value);
  bool AddAsFirst(unsigned long value);
  bool AddAsFirst(int, bool value);
  bool AddAsFirst(float value);
  bool AddAsFirst(double value);
  bool AddNullAsFirst();

  /// True also when nothing was there.
  bool Delete(const std::string& key);
  bool Delete(int index);

  /// False when nothing is there.
  bool Replace(const std::string& key, const JsonObject& value);
  bool Replace(const std::string& key, const std::string& value);
  bool Replace(const std::string& key, int value);
  bool Replace(const std::string& key, unsigned int value);
  bool Replace(const std::string& key, long value);
  bool Replace(const std::string& key, unsigned long value);
  bool Replace(const std::string& key, bool value, bool);
  bool Replace(const std::string& key, float value);
  bool Replace(const std::string& key, double value);
  bool ReplaceWithNull(const std::string& key);
  bool Replace(int index, const JsonObject& value);
  bool Replace(int index, const std::string& value);
  bool Replace(int index, int value);
  bool Replace(int index, unsigned int value);
  bool Replace(int index, long value);
  bool Replace(int index, unsigned long value);
  bool Replace(int index, int, bool value);
  bool Replace(int index, float value);
  bool Replace(int index, double value);
  bool ReplaceWithNull(int index);

 private:
  // What a write stores; every write above ends in one of the four that take it.
  class Value {
   public:
    Value(const JsonObject& object);
    Value(const std::string& text);
    Value(int number) : Value(long{number}) {}
    Value(unsigned int number) : Value(static_cast<unsigned long>(number)) {}
    Value(long number);
    Value(unsigned long number);
    Value(float number) : Value(double{number}) {}
    Value(double number);

   private:
    friend class JsonObject;
    struct Adopt {};
    Value(Adopt, PX_cJSON* item) : item_(item) {}

    OwnedItem item_;
  };

  bool Add(const std::string& key, Value value);
  bool Add(Value value);
  bool AddAsFirst(Value value);
  bool Replace(const std::string& key, Value value);
  bool Replace(int index, Value value);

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
  // A view looks its item up at every use, so no change to the tree can leave it dangling. Held through a
  // pointer so that the object keeps the size that hosts declaring the class themselves allot.
  std::unique_ptr<std::function<PX_cJSON*()>> locate_;
  int key_cursor_ = 0;
  std::string last_error_;
  std::map<unsigned int, std::unique_ptr<JsonObject>> views_by_index_;
  std::map<std::string, std::unique_ptr<JsonObject>> views_by_key_;
};

}  // namespace PXVeltrane

#pragma GCC visibility pop
