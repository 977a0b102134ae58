#include "pendrel/record/crash_report.h"

#include "codec/serializer.h"
#include "pendrel/pendrel_manager.h"
#include "util/system_info.h"
#include "util/time_helper.h"

namespace Pendrel {
namespace {

struct CrashLog {
  int64_t timestamp = 0;
  std::string acs;
  std::string vipLayer;
  std::string carrier;
  std::string cpuInfo;
  int32_t cpuNum = 0;
  std::string usedCpu;
  std::string totalMemory;
  std::string usedMemory;
  int64_t crashTime = 0;
  std::string mediaId;
  std::string crashType;
  std::string crashLevel;
  std::string crashModule;
  std::string clientErrCode;
  std::string clientErrMsg;
  std::string gatherMsg;

  template <typename Archive>
  void serialize(Archive& archive) const {
    archive(L"timestamp", timestamp);
    archive(L"acs", acs);
    archive(L"vipLayer", vipLayer);
    archive(L"carrier", carrier);
    archive(L"cpuInfo", cpuInfo);
    archive(L"cpuNum", cpuNum);
    archive(L"usedCpu", usedCpu);
    archive(L"totalMemory", totalMemory);
    archive(L"usedMemory", usedMemory);
    archive(L"crashTime", crashTime);
    archive(L"mediaId", mediaId);
    archive(L"crashType", crashType);
    archive(L"crashLevel", crashLevel);
    archive(L"crashModule", crashModule);
    archive(L"clientErrCode", clientErrCode);
    archive(L"clientErrMsg", clientErrMsg);
    archive(L"gatherMsg", gatherMsg);
  }
};

}  // namespace

void PendrelCrashReport::ReportCrashLog(const std::string& crash_time, const std::string& media_id,
                                        const std::string& level, const std::string& module,
                                        const std::string& used_cpu, const std::string& total_memory,
                                        const std::string& used_memory, const std::string& error_code,
                                        const std::string& error_message) {
  PendrelManager& manager = *PendrelManager::GetInstance();
  CrashLog crash;
  crash.timestamp = Biz::atoll(Biz::TimeHelper::GetCurrentTimestampMs());
  crash.vipLayer = manager.GetUserLevel();
  crash.cpuInfo = Biz::GetCPUModelName();
  crash.cpuNum = Biz::GetNumberOfCpuProcessors();
  crash.usedCpu = used_cpu;
  crash.totalMemory = total_memory;
  crash.usedMemory = used_memory;
  crash.crashTime = Biz::atoll(crash_time);
  crash.mediaId = media_id;
  crash.crashType = "linux crash";
  crash.crashLevel = level;
  crash.crashModule = module;
  if (media_id.empty()) {
    crash.clientErrCode = "linux-" + error_code;
    crash.clientErrMsg = error_message;
    crash.gatherMsg = "upload crash file failed.";
  }
  manager.LogInfo("*", "crash", kPendrelRealtime, rapid_json::CompactJson(crash));
}

}  // namespace Pendrel
