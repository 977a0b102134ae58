#include "util/system_info.h"

#include <fstream>

#include "base/file_util.h"
#include "base/strings.h"
#include "corlix/client.h"

namespace Biz {

std::string GetAppLogDir() {
  const base::FilePath folder = base::GetHomeDir().Append(GetClientPackageName()).Append("log");
  base::CreateDirectory(folder);
  return folder.value();
}

std::string GetCPUModelName() {
  std::ifstream processors("/proc/cpuinfo");
  for (std::string line; std::getline(processors, line);) {
    if (base::StartsWith(line, "model name"))
      return std::string(base::TrimWhitespace(line.substr(line.find(':') + 1)));
  }
  return {};
}

}  // namespace Biz
