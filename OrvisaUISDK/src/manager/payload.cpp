/*
 * Looks up a key and returns a reference, into the payload or to a shared static default.
 */
#include "manager/payload.h"

#include <stdexcept>

namespace client_mirel {

const Variant& Entry(const VariantPtr& payload, const std::string& key) {
  static const Variant kMissing;
  if (!payload) throw std::invalid_argument("no payload to read \"" + key + "\" from");
  return payload->has(key) ? payload->at(key) : kMissing;
}

}  // namespace client_mirel
