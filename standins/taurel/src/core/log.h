#pragma once

#include <string>

#include "taurel/diagnostics.h"

namespace taurel {

/// Both may be called from any thread; the observers hear of it later, on the callback thread.
void Log(LogSeverity severity, const std::string& text);
void ReportError(MediaError code, int detail, const std::string& text);

}  // namespace taurel
