#pragma once

#include <string>

#include "base/file_path.h"

namespace Corlix {

/// The work behind ICorlixCrash, whose header describes it. Keeps no state.
class CorlixCrashController {
 public:
  static CorlixCrashController* GetInstance();

  void UploadLocalDump(const base::FilePath& dump);

  bool SetCrashHandlerParam(const std::string& name, int value);
  bool SetCrashHandlerParam(const std::string& name, const std::string& value);
  bool SetCrashHandlerParam(const std::string& name, const std::wstring& value);
};

}  // namespace Corlix
