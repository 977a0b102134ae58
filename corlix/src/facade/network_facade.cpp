#include "client/leaky_instance.h"
#include "corlix/network.h"
#include "gateway/http_manager.h"
#include "pendrel/record/trace.h"

namespace Corlix {
namespace {

Biz::FailCallback WithoutType(const ICorlixNetwork::Fail& fail) {
  return [fail](const Biz::ErrorResult& error) { Biz::CallIfSet(fail, error.code, error.reason); };
}

}  // namespace

ICorlixNetwork* ICorlixNetwork::GetInstance() { return Biz::LeakyInstance<ICorlixNetwork>(); }

void ICorlixNetwork::UploadFile(const base::FilePath& file, const Ok& ok, const Fail& fail) {
  CorlixHttpManager::GetInstance()->UploadFile(file, ok, WithoutType(fail));
}

void ICorlixNetwork::UploadLogsToRivlet(const std::string& batch, const Ok& ok, const Fail& fail) {
  CorlixHttpManager::GetInstance()->UploadLogsToRivlet(batch, ok, WithoutType(fail));
}

void ICorlixNetwork::GetGrayUpgradeInfo(const std::string& app_uuid, const Ok& ok, const Fail& fail) {
  CorlixHttpManager::GetInstance()->GetGrayUpgradeInfo(app_uuid, ok, WithoutType(fail));
}

void ICorlixNetwork::UpdateUserLocalLogStatus(const LogConfig& task, const std::string& media_id,
                                              const std::string& biz_id, const Ok& ok, const Fail& fail) {
  CorlixHttpManager::GetInstance()->UpdateUserLocalLogStatus(
      task, media_id, Pendrel::PendrelTrace::UploadLogTracer(biz_id), ok, WithoutType(fail));
}

}  // namespace Corlix
