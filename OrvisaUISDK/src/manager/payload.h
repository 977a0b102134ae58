#pragma once

#include <string>
#include <vector>

#include "base_view/variant.h"

namespace client_mirel {

/// Reads an entry without adding it; a missing one is Bool false, as with `operator[]`. Throws
/// `std::logic_error` when the payload is no map, as the typed reads do for another kind, so an
/// operation reads all it needs before it changes anything.
const Variant& Entry(const VariantPtr& payload, const std::string& key);

/// An array of texts, or of untyped pointers.
template <class Element>
VariantArray ToArray(const std::vector<Element>& elements) {
  VariantArray array;
  array.reserve(elements.size());
  for (const Element& element : elements) array.emplace_back(element);
  return array;
}

}  // namespace client_mirel
