#pragma once

#include <QString>
#include <cstdint>

#include "base_view/variant.h"

// A screen must not throw into the event loop, so these read a missing entry, or one of another
// kind, as false, 0, empty or null.
namespace client_mirel {

inline bool FlagOf(const VariantPtr& map, const std::string& key) {
  const Variant* entry = FindEntry(map, key);
  return entry && entry->isBool() && entry->asBool();
}

/// Signed or unsigned.
inline std::int64_t NumberOf(const VariantPtr& map, const std::string& key) {
  const Variant* entry = FindEntry(map, key);
  if (entry && entry->isUint64()) return static_cast<std::int64_t>(entry->asUint64());
  return entry && entry->isInt64() ? entry->asInt64() : 0;
}

/// A signed number is read as its digits.
inline QString TextOf(const VariantPtr& map, const std::string& key) {
  const Variant* entry = FindEntry(map, key);
  if (entry && entry->isInt64()) return QString::number(entry->asInt64());
  return entry && entry->isString() ? QString::fromStdString(entry->asConstString()) : QString();
}

inline const VariantArray& ArrayOf(const VariantPtr& map, const std::string& key) {
  static const VariantArray kEmpty;
  const Variant* entry = FindEntry(map, key);
  return entry && entry->isArray() ? entry->asConstArray() : kEmpty;
}

template <typename T>
T* PointerOf(const VariantPtr& map, const std::string& key) {
  const Variant* entry = FindEntry(map, key);
  return entry && entry->isVoidPt() ? static_cast<T*>(entry->asVoidPt()) : nullptr;
}

}  // namespace client_mirel
