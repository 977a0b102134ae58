#include "crash/crash_controller.h"

#include <cstdlib>

#include "base/utf.h"
#include "client/leaky_instance.h"
#include "client/log_stream.h"
#include "gateway/http_manager.h"
#include "gateway/retry.h"
#include "pendrel/record/crash_report.h"
#include "util/text.h"

namespace Corlix {
namespace {

enum DumpNameField : size_t {
  kUsedCpu = 4,
  kTotalMemory,
  kUsedMemory,
  kModule,
  kCrashTime,
  kFieldCount = 10
};

}  // namespace

CorlixCrashController* CorlixCrashController::GetInstance() {
  return Biz::LeakyInstance<CorlixCrashController>();
}

void CorlixCrashController::UploadLocalDump(const base::FilePath& dump) {
  const Answer upload = TryThreeTimes(
      [&](auto ok, auto fail) { CorlixHttpManager::GetInstance()->UploadFile(dump, ok, fail); });
  if (!upload.error) return;
  Biz::ErrorLine() << "Corlix upload dump file failed: " << upload.error->ToString();

  const std::vector<std::string> fields = Biz::SplitAndTrim(dump.BaseName().RemoveExtension().value(), "_");
  if (fields.size() < kFieldCount) return;
  Pendrel::PendrelCrashReport::ReportCrashLog(fields[kCrashTime], /*media_id=*/"", "normal", fields[kModule],
                                              fields[kUsedCpu], fields[kTotalMemory], fields[kUsedMemory],
                                              std::to_string(upload.error->code), upload.error->reason);
}

bool CorlixCrashController::SetCrashHandlerParam(const std::string& name, int value) {
  return SetCrashHandlerParam(name, std::to_string(value));
}

bool CorlixCrashController::SetCrashHandlerParam(const std::string& name, const std::string& value) {
  return !name.empty() && ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool CorlixCrashController::SetCrashHandlerParam(const std::string& name, const std::wstring& value) {
  return SetCrashHandlerParam(name, base::WideToUTF8(value));
}

}  // namespace Corlix
