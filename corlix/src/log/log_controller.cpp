#include "log/log_controller.h"

#include <memory>
#include <mutex>

#include "base/file_util.h"
#include "base/random.h"
#include "client/leaky_instance.h"
#include "client/log_stream.h"
#include "codec/serializer.h"
#include "gateway/http_manager.h"
#include "gateway/retry.h"
#include "pendrel/record/trace.h"
#include "util/system_info.h"
#include "util/time_helper.h"

namespace Corlix {
namespace {

using Pendrel::PendrelTrace;

constexpr char kUploadFailed[] = "Corlix: Upload log file failed: ";

void Fail(const char* prefix, const Biz::ErrorResult& error, const Biz::TextCallback& fail) {
  const std::string text = prefix + error.ToString();
  Biz::ErrorLine() << text;
  Biz::CallIfSet(fail, text);
}

/// Takes the host's first answer, from any thread. The handlers share it, so a late answer harms nothing.
class ZrpAnswer {
 public:
  void Set(Answer answer) {
    const std::lock_guard lock(mutex_);
    if (!answer_) answer_ = std::move(answer);
  }

  Answer GetOrFailure() {
    const std::lock_guard lock(mutex_);
    return answer_.value_or(Answer{std::nullopt, Biz::ErrorResult{-1, ""}});
  }

 private:
  std::mutex mutex_;
  std::optional<Answer> answer_;
};

Answer UploadOverLongConnection(const base::FilePath& file) {
  const auto answer = std::make_shared<ZrpAnswer>();
  Biz::OQMServiceHostProxy::GetInstance()->UploadFile(
      file,
      [answer](int64_t, const std::string& media_id, const std::string&) {
        answer->Set({media_id, std::nullopt});
      },
      [answer](int64_t, int code, const std::string& reason) {
        answer->Set({std::nullopt, Biz::ErrorResult{code, reason}});
      });
  return answer->GetOrFailure();
}

}  // namespace

CorlixLogController* CorlixLogController::GetInstance() { return Biz::LeakyInstance<CorlixLogController>(); }

void CorlixLogController::UploadLocalLog(const std::string& config, const Biz::TextCallback& ok,
                                         const Biz::TextCallback& fail) {
  trace_id_ = base::GenerateGUID();
  HandleLogConfig(config);
  PendrelTrace::UploadLogTraceReport(
      "trigger", trace_id_, {{"triggerMode", config.empty() ? "active" : "corlixSync"}, {"payload", config}});

  const base::FilePath archive = base::FilePath(Biz::GetAppLogDir()).Append("log.zip");
  if (!BuildArchive(archive)) return Fail(kUploadFailed, {-1, "the archive cannot be written"}, fail);

  const Answer upload =
      TryThreeTimes([&](auto uploaded, auto failed) { UploadLogFile(archive.value(), uploaded, failed); });
  if (upload.error) return Fail(kUploadFailed, *upload.error, fail);
  Biz::InfoLine() << "Corlix: Upload log file success. media_id: " << *upload.text;
  base::DeleteFile(archive);

  const Answer status = TryThreeTimes([&](auto reported, auto failed) {
    CorlixHttpManager::GetInstance()->UpdateUserLocalLogStatus(
        task_, *upload.text, Pendrel::PendrelTrace::UploadLogTracer(trace_id_), reported, failed);
  });
  if (status.error) return Fail("Corlix: Update log status failed. msg", *status.error, fail);
  if (!status.text) return;  // The host's operations service gives no answer.
  Biz::InfoLine() << "Corlix: Update log status success. msg: " << *status.text;
  Biz::CallIfSet(ok, *status.text);
}

void CorlixLogController::HandleLogConfig(const std::string& config) {
  task_ = {};
  rapidjson::Document root;
  Biz::ParseJson(config, &root);
  const srlz::iarchive_rapidjson load{root};
  load(L"logId", task_.logId);
  load(L"startTime", task_.startTime);
  load(L"endTime", task_.endTime);
  load(L"networkEnv", task_.networkEnv);
  load(L"taskType", task_.taskType);
  load(L"customParam", task_.customParam);
  load(L"logSwitch", task_.logSwitch);
  load(L"timestamp", task_.timestamp);

  if (task_.startTime == 0) task_.startTime = Biz::atoll(Biz::TimeHelper::GetCurrentDateTimestampMs());
  if (task_.endTime == 0) task_.endTime = Biz::atoll(Biz::TimeHelper::GetCurrentTimestampMs());
  if (task_.taskType.empty()) task_.taskType = "push";
}

void CorlixLogController::UploadLogFile(const std::string& path, const Biz::TextCallback& ok,
                                        const Biz::FailCallback& fail) {
  const base::FilePath file(path);
  Biz::ConfigCenterProxy& config = *Biz::ConfigCenterProxy::GetInstance();
  if (config.GetLocalConfigStringEx("corlix_upload_logfile_use_http", "true") == "true") {
    return CorlixHttpManager::GetInstance()->UploadFile(file, ok, fail);
  }
  const Answer answer = UploadOverLongConnection(file);
  if (answer.error) {
    PendrelTrace::UploadLogTraceReport("uploadFileByZrpFail", trace_id_,
                                       {{"reason", answer.error->ToString()}});
    fail(*answer.error);
  } else {
    PendrelTrace::UploadLogTraceReport("uploadFileByZrpSuccess", trace_id_, {{"mediaId", *answer.text}});
    ok(*answer.text);
  }
}

}  // namespace Corlix
