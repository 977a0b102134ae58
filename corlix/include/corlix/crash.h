#pragma once

#include <string>

#include "base/file_path.h"
#include "corlix/export.h"

namespace Corlix {

class CORLIX_API ICorlixCrash {
 public:
  static ICorlixCrash* GetInstance();

  /// Blocks for up to three uploads and leaves the file in place. When all fail it writes a crash record from
  /// the file's name, if that has ten or more fields between "_": the fifth to ninth are the processor use,
  /// total memory, used memory, module and time in milliseconds.
  void UploadLocalDump(const base::FilePath& dump);

  /// Sets an environment variable for the crash handler, so call it before threads read the environment.
  bool SetParamToCrashDumper(const std::string& key, int value);
  bool SetParamToCrashDumper(const std::string& key, const std::string& value);
  bool SetParamToCrashDumper(const std::string& key, const std::wstring& value);
};

}  // namespace Corlix
