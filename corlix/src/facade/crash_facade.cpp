#include "client/leaky_instance.h"
#include "corlix/crash.h"
#include "crash/crash_controller.h"

namespace Corlix {

ICorlixCrash* ICorlixCrash::GetInstance() { return Biz::LeakyInstance<ICorlixCrash>(); }

void ICorlixCrash::UploadLocalDump(const base::FilePath& dump) {
  CorlixCrashController::GetInstance()->UploadLocalDump(dump);
}

bool ICorlixCrash::SetParamToCrashDumper(const std::string& key, int value) {
  return CorlixCrashController::GetInstance()->SetCrashHandlerParam(key, value);
}

bool ICorlixCrash::SetParamToCrashDumper(const std::string& key, const std::string& value) {
  return CorlixCrashController::GetInstance()->SetCrashHandlerParam(key, value);
}

bool ICorlixCrash::SetParamToCrashDumper(const std::string& key, const std::wstring& value) {
  return CorlixCrashController::GetInstance()->SetCrashHandlerParam(key, value);
}

}  // namespace Corlix
