#pragma once

#include <chrono>
#include <optional>

#include "quibop/palvex.h"

/// Asks the host for the strategy and waits. Nothing when the request fails or the time runs out.
std::optional<std::string> FetchStrategy(const PalvexRequestFunction& request,
                                         std::chrono::milliseconds limit);
