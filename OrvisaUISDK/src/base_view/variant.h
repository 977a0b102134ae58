#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace client_mirel {

class Variant;
using VariantPtr = std::shared_ptr<Variant>;  ///< Null is an ordinary value: no data.
using VariantArray = std::vector<Variant>;
using VariantMap = std::map<std::string, Variant>;

enum class VariantKind { Empty, Bool, Double, Uint64, Int64, VoidPt, String, Array, Map };

class bad_variant_access : public std::logic_error {
 public:
  bad_variant_access() : std::logic_error("bad_variant_access") {}
};

/// The dynamic value that managers, view models and views exchange. Copies are deep.
///
/// Nothing converts between kinds, not even between numbers: whatever needs one kind throws
/// `bad_variant_access` on any other.
class Variant {
 public:
  using Function = std::function<void(VariantPtr)>;

  /// Bool false, so that a flag left out of a map reads as false.
  Variant();
  Variant(std::monostate);
  Variant(bool value);
  Variant(double value);
  /// Signed integers give Int64, unsigned ones (`size()`!) Uint64.
  template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  Variant(T value) : value_(std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>(value)) {}
  template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
  Variant(T value) : value_(static_cast<int64_t>(value)) {}
  /// Not owned.
  template <typename T, std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>, int> = 0>
  Variant(T* pointer) : value_(const_cast<void*>(static_cast<const void*>(pointer))) {}
  Variant(std::nullptr_t);
  Variant(const char* text);
  Variant(std::string text);
  Variant(VariantArray array);
  Variant(VariantMap map);

  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  /// By value, because the source may be an element of this very Variant.
  Variant& operator=(Variant other) noexcept;
  ~Variant();

  VariantKind kind() const { return static_cast<VariantKind>(value_.index()); }
  bool isBool() const { return kind() == VariantKind::Bool; }
  bool isDouble() const { return kind() == VariantKind::Double; }
  bool isUint64() const { return kind() == VariantKind::Uint64; }
  bool isInt64() const { return kind() == VariantKind::Int64; }
  bool isVoidPt() const { return kind() == VariantKind::VoidPt; }
  bool isString() const { return kind() == VariantKind::String; }
  bool isArray() const { return kind() == VariantKind::Array; }
  bool isMap() const { return kind() == VariantKind::Map; }

  bool asBool() const;
  double asDouble() const;
  uint64_t asUint64() const;
  int64_t asInt64() const;
  void* asVoidPt() const;
  std::string& asString();
  const std::string& asConstString() const;
  VariantArray& asArray();
  const VariantArray& asConstArray() const;
  VariantMap& asMap();
  const VariantMap& asConstMap() const;

  /// A callable travels beside the value, whatever its kind. The framework never calls it.
  void setFunction(Function function);
  bool isFunction() const { return is_function_; }
  Function& asFunction() { return function_; }
  const Function& asConstFunction() const { return function_; }

  bool has(const std::string& key) const;
  bool has(int index) const { return has(static_cast<long>(index)); }
  bool has(long index) const;
  /// Throws `std::out_of_range` for what `has` denies.
  const Variant& at(const std::string& key) const;
  const Variant& at(int index) const { return at(static_cast<long>(index)); }
  const Variant& at(long index) const;
  /// Inserts a missing key as Bool false.
  Variant& operator[](const std::string& key);
  Variant& operator[](int index) { return (*this)[static_cast<long>(index)]; }
  Variant& operator[](long index);

  /// Appends the text form of `value`, or of this Variant when that is null. The form is for logs
  /// and is not JSON: `{a:x; b:[1, true, ]; }`. Empty and VoidPt have none, and throw.
  void convertInnerToJson(std::string& text, const Variant* value) const;
  std::string dump() const;

 private:
  template <typename T>
  const T& get() const;

  std::variant<std::monostate, bool, double, uint64_t, int64_t, void*, std::string, VariantArray, VariantMap>
      value_;
  bool is_function_ = false;
  Function function_;
};

VariantPtr MakeVariant(Variant value);
/// `MakeVariantMap({{"ret", 0}, {"name", name}})`
VariantPtr MakeVariantMap(VariantMap entries = {});

/// The entry of a map; null when there is no payload, it is no map or it lacks the key.
const Variant* FindEntry(const VariantPtr& map, const std::string& key);

}  // namespace client_mirel
