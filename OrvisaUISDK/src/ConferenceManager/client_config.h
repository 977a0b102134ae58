#pragma once

#include <nlohmann/json_fwd.hpp>

/// Applies the register reply's "clientConfig" to the process's media settings. A key of the wrong
/// type is logged and skipped.
void ApplyClientConfig(const nlohmann::json& config);
