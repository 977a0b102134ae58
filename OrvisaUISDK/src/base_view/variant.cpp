/*
 * Implements a tagged value whose typed readers share one checked lookup, `get`, so reading the
 * wrong kind throws. The mutable accessors go through the const ones, and the key and index
 * operations go through both, so even `has` throws on a Variant that is not a container of the
 * right kind. `FindEntry` tests the pointer and the kind first and is the way to read a payload
 * that may be absent or no map.
 */
#include "base_view/variant.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include <utility>

namespace client_mirel {
namespace {

// Qt adopts the user's locale, under which printf could write a decimal comma.
std::string FixedNotation(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  // Six decimals are written whatever the value: 0.5 gives "0.500000".
  text << std::fixed << std::setprecision(6) << value;
  return text.str();
}

}  // namespace

Variant::Variant() : value_(false) {}
// `value_` starts with its first alternative, `std::monostate`, so the kind is Empty and not the
// Bool false of the default constructor.
Variant::Variant(std::monostate) {}
Variant::Variant(bool value) : value_(value) {}
Variant::Variant(double value) : value_(value) {}
// The cast selects the `void*` alternative, so a null pointer has the kind VoidPt, not Empty.
Variant::Variant(std::nullptr_t) : value_(static_cast<void*>(nullptr)) {}
// A `std::string` must not be built from a null pointer, so null text becomes an empty String.
Variant::Variant(const char* text) : value_(std::string(text ? text : "")) {}
Variant::Variant(std::string text) : value_(std::move(text)) {}
Variant::Variant(VariantArray array) : value_(std::move(array)) {}
Variant::Variant(VariantMap map) : value_(std::move(map)) {}
Variant::Variant(const Variant& other) = default;
Variant::Variant(Variant&& other) noexcept = default;
Variant::~Variant() = default;

// The callable and its flag come along with the value, so assigning a Variant without a function
// also removes one set here earlier.
Variant& Variant::operator=(Variant other) noexcept {
  value_ = std::move(other.value_);
  is_function_ = other.is_function_;
  function_ = std::move(other.function_);
  return *this;
}

// The match is exact: a Variant made from the int 1 holds Int64, and `asUint64` on it throws.
template <typename T>
const T& Variant::get() const {
  const T* held = std::get_if<T>(&value_);
  if (!held) throw bad_variant_access();
  return *held;
}

bool Variant::asBool() const { return get<bool>(); }
double Variant::asDouble() const { return get<double>(); }
uint64_t Variant::asUint64() const { return get<uint64_t>(); }
int64_t Variant::asInt64() const { return get<int64_t>(); }
void* Variant::asVoidPt() const { return get<void*>(); }
const std::string& Variant::asConstString() const { return get<std::string>(); }
const VariantArray& Variant::asConstArray() const { return get<VariantArray>(); }
const VariantMap& Variant::asConstMap() const { return get<VariantMap>(); }
// Casting the const away is valid here because these three accessors are non-const members, so the
// object itself may be modified.
std::string& Variant::asString() { return const_cast<std::string&>(asConstString()); }
VariantArray& Variant::asArray() { return const_cast<VariantArray&>(asConstArray()); }
VariantMap& Variant::asMap() { return const_cast<VariantMap&>(asConstMap()); }

void Variant::setFunction(Function function) {
  function_ = std::move(function);
  is_function_ = true;
}

bool Variant::has(const std::string& key) const { return asConstMap().count(key) != 0; }

bool Variant::has(long index) const {
  const size_t size = asConstArray().size();
  return index >= 0 && static_cast<size_t>(index) < size;
}

const Variant& Variant::at(const std::string& key) const { return asConstMap().at(key); }
const Variant& Variant::at(long index) const { return asConstArray().at(static_cast<size_t>(index)); }
Variant& Variant::operator[](const std::string& key) { return asMap()[key]; }
// Unlike the key form, this never adds an element. A negative index turns into a huge `size_t`, so
// it throws `std::out_of_range` like one past the end.
Variant& Variant::operator[](long index) { return asArray().at(static_cast<size_t>(index)); }

void Variant::convertInnerToJson(std::string& text, const Variant* value) const {
  if (!value) value = this;
  switch (value->kind()) {
    case VariantKind::Array:
      text += "[";
      for (const Variant& element : value->asConstArray()) {
        convertInnerToJson(text, &element);
        text += ", ";
      }
      text += "]";
      break;
    case VariantKind::Map:
      text += "{";
      for (const auto& [key, element] : value->asConstMap()) {
        text += key + ":";
        convertInnerToJson(text, &element);
        text += "; ";
      }
      text += "}";
      break;
    case VariantKind::Bool:
      text += value->asBool() ? "true" : "false";
      break;
    case VariantKind::Int64:
      text += std::to_string(value->asInt64());
      break;
    case VariantKind::Uint64:
      text += std::to_string(value->asUint64());
      break;
    case VariantKind::Double:
      text += FixedNotation(value->asDouble());
      break;
    default:
      // String ends up here, and so do Empty and VoidPt, for which `asConstString` throws. What
      // was appended to `text` before that stays in it.
      text += value->asConstString();
  }
}

std::string Variant::dump() const {
  std::string text;
  convertInnerToJson(text, nullptr);
  return text;
}

VariantPtr MakeVariant(Variant value) { return std::make_shared<Variant>(std::move(value)); }

VariantPtr MakeVariantMap(VariantMap entries) { return std::make_shared<Variant>(std::move(entries)); }

// The result points into the map and does not keep it alive: use it only while the map exists and
// the entry is neither erased nor replaced.
const Variant* FindEntry(const VariantPtr& map, const std::string& key) {
  if (!map || !map->isMap()) return nullptr;
  const VariantMap& entries = map->asConstMap();
  const auto found = entries.find(key);
  return found == entries.end() ? nullptr : &found->second;
}

}  // namespace client_mirel
