#pragma once

#include <string>

namespace Biz {

/// "<home>/<package name>/log", created when it is missing.
std::string GetAppLogDir();
/// Empty where the kernel names none, as is usual on arm64.
std::string GetCPUModelName();

// The servers are told these constants, whatever the machine.
inline std::string GetOSVersion() { return {}; }
inline std::string GetSysType() { return "Linux"; }
inline std::string GetLocalIPAddress() { return {}; }
inline int GetNumberOfCpuProcessors() { return 4; }

}  // namespace Biz
