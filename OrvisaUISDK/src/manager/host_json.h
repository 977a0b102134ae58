#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace client_mirel {

/// Compact JSON for the host. Ids come from outside, so bytes that are not UTF-8 are replaced.
inline std::string HostJsonText(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace client_mirel
