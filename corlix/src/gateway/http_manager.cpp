#include "gateway/http_manager.h"

#include <optional>
#include <variant>

#include "client/leaky_instance.h"
#include "client/log_stream.h"
#include "codec/json_helper.h"
#include "corlix/client.h"
#include "gateway/chunked_upload.h"
#include "gateway/signed_header.h"
#include "http/http_client.h"

namespace Corlix {
namespace {

using Biz::ErrorResult;
using Biz::MemberOf;
using Outcome = std::variant<std::string, ErrorResult>;

constexpr char kCommitPath[] = "/corlix/rivlet/commit";
constexpr char kStatusPath[] = "/corlix/client/localLog/updateStatus";
constexpr char kGrayPath[] = "/corlix/client/grey/getUpgradeInfo";

Biz::AppContextHostProxy& Host() { return *Biz::AppContextHostProxy::GetInstance(); }

void Report(const Outcome& outcome, const Biz::TextCallback& ok, const Biz::FailCallback& fail) {
  if (const auto* error = std::get_if<ErrorResult>(&outcome)) return Biz::CallIfSet(fail, *error);
  Biz::CallIfSet(ok, std::get<std::string>(outcome));
}

ErrorResult RequestFailure(std::string reason = {}) {
  return {-1, std::move(reason), ErrorResult::kRequestFailed};
}

ErrorResult TransactionFailure(const GatewayProtocol& answer) {
  if (answer.errorCode != 0) return {answer.errorCode, answer.errorMsg};
  if (answer.content.errCode != 0) return {answer.content.errCode, answer.content.errMsg};
  return {-1, answer.errorMsg};
}

Outcome Upload(const base::FilePath& file) {
  FileSizeInfo size;
  if (!GetFileSizeInfo(file, size)) return ErrorResult{-1, "the file cannot be read"};
  GatewayProtocol opened;
  if (!UploadFileInit(size, opened)) return TransactionFailure(opened);
  GatewayContent chunk;
  if (!UploadFileByChunk(file, size, opened.content.uploadId, chunk))
    return ErrorResult{chunk.errCode, chunk.errMsg};
  GatewayProtocol closed;
  if (!UploadFileFinish(size, opened.content.uploadId, closed)) return TransactionFailure(closed);
  return closed.content.mediaId;
}

Biz::HttpRequest SignedGatewayRequest(const char* path, const CorlixHttpBody& body) {
  CorlixHttpHeader header;
  header.AddGeneralParams();
  header.AddSignatureParams(path, "POST", body);
  Biz::HttpRequest request;
  request.url = Host().GetCorlixHost() + path;
  request.method = Biz::HttpRequest::kPost;
  request.header = header;
  request.body = body;
  return request;
}

/// The answer's body, or nothing when the request failed.
std::optional<std::string> AskGateway(const Biz::HttpRequest& request, const char* log_prefix) {
  Biz::HttpResponse response;
  const int result = Biz::HttpClient::GetInstance()->Post(request, response);
  Biz::InfoLine() << log_prefix << response.body;
  return result == 0 ? std::optional(std::move(response.body)) : std::nullopt;
}

/// The envelope's flag, which may come as a text.
std::optional<bool> SuccessOf(const rapidjson::Value& envelope) {
  std::string flag;
  Biz::ParseString(envelope, "success", flag);
  if (flag != "true" && flag != "false") return std::nullopt;
  return flag == "true";
}

CorlixHttpBody StatusBody(const LogConfig& task, const std::string& media_id) {
  CorlixHttpBody body;
  body.AddParam("tenantId", Biz::GetTenantId());
  body.AddParam("accountId", Biz::GetAccountId());
  body.AddParam("deviceId", Host().GetDeviceId());
  body.AddParam("mediaId", media_id);
  body.AddParam("taskType", task.taskType);
  body.AddParam("accessKey", Host().GetCorlixAccessKey());
  if (task.taskType == "pull") body.AddParam("logId", std::to_string(task.logId));
  if (task.taskType == "push") {
    body.AddParam("startTime", std::to_string(task.startTime));
    body.AddParam("endTime", std::to_string(task.endTime));
    body.AddParam("platform", "PC");
    body.AddParam("terminalType", Biz::GetClientDeviceModel());  // The gateway wants the model here.
  }
  return body;
}

Outcome JudgeStatusAnswer(const std::optional<std::string>& answer) {
  if (!answer) return RequestFailure();
  rapidjson::Document root;
  if (!Biz::ParseJson(*answer, &root)) return ErrorResult{0, "", ErrorResult::kNotJson};
  const std::optional<bool> success = SuccessOf(root);
  if (!success) return ErrorResult{0, "", ErrorResult::kRequestFailed};
  if (*success) return std::string();

  ErrorResult refusal{0, "", ErrorResult::kRefused};
  if (const auto& code = MemberOf(root, "errorCode"); code.IsString())
    refusal.code = Biz::atoi(code.GetString());
  Biz::JsonHelper::fromJson(MemberOf(root, "errorMsg"), &refusal.reason);
  return refusal;
}

Outcome JudgeGrayAnswer(const std::optional<std::string>& answer) {
  if (!answer) return RequestFailure();
  rapidjson::Document root;
  if (!Biz::ParseJson(*answer, &root)) return ErrorResult{-1, "", ErrorResult::kNotJson};
  if (!SuccessOf(root).value_or(false)) return RequestFailure();

  const rapidjson::Value& content = MemberOf(root, "content");
  std::string message;
  Biz::ParseString(content, "responseMessage", message);
  int code = 0;
  const rapidjson::Value& success = MemberOf(content, "success");
  if (!Biz::ParseInt(content, "responseCode", code) || code != 0 || !success.IsBool())
    return RequestFailure(message);
  if (!success.GetBool()) return ErrorResult{-1, message, ErrorResult::kRefused};
  const rapidjson::Value& info = MemberOf(MemberOf(content, "data"), "upgradeInfo");
  if (!info.IsString()) return RequestFailure(message);
  return std::string(info.GetString());
}

}  // namespace

CorlixHttpManager* CorlixHttpManager::GetInstance() { return Biz::LeakyInstance<CorlixHttpManager>(); }

// The client sets OpenSSL up, and must do so before the first signature does.
CorlixHttpManager::CorlixHttpManager() { Biz::HttpClient::GetInstance(); }

void CorlixHttpManager::UploadFile(const base::FilePath& file, const Biz::TextCallback& ok,
                                   const Biz::FailCallback& fail) {
  Report(Upload(file), ok, fail);
}

void CorlixHttpManager::UploadLogsToRivlet(const std::string& batch, const Biz::TextCallback& ok,
                                           const Biz::FailCallback& fail) {
  CorlixRivletHttpHeader header;
  header.AddGeneralParams();
  header.AddParam("tenantId", Biz::GetTenantId());
  header.AddParam("uid", Biz::GetAccountId());
  header.AddParam("deviceId", Host().GetDeviceId());
  // The log hub checks a signature that leaves the batch out.
  header.AddSignatureParams(kCommitPath, "POST", CorlixRivletHttpBody());

  Biz::HttpRequest request;
  request.url = Host().GetCorlixRivletHost() + kCommitPath;
  request.method = Biz::HttpRequest::kPost;
  request.header = header;
  request.postData = batch;
  Biz::HttpResponse response;
  const bool sent = Biz::HttpClient::GetInstance()->Post(request, response) == 0;
  Report(sent ? Outcome(response.body) : RequestFailure(), ok, fail);
}

void CorlixHttpManager::UpdateUserLocalLogStatus(const LogConfig& task, const std::string& media_id,
                                                 const std::function<void(const std::string& event)>& trace,
                                                 const Biz::TextCallback& ok, const Biz::FailCallback& fail) {
  Biz::ConfigCenterProxy& config = *Biz::ConfigCenterProxy::GetInstance();
  if (config.GetLocalConfigStringEx("px_pendrellog_notify_server_downgrade", "false") == "true") {
    trace("notifyOPSServer");
    Biz::IOpsServiceHostProxy::GetInstance()->UpdateLocalLogStatus(media_id, std::to_string(task.logId));
    return;
  }
  trace("notifyCorlixServer");
  const Biz::HttpRequest request = SignedGatewayRequest(kStatusPath, StatusBody(task, media_id));
  Report(JudgeStatusAnswer(AskGateway(request, "[Corlix UpdateUserLocalLogStatus]: ")), ok, fail);
}

void CorlixHttpManager::GetGrayUpgradeInfo(const std::string& app_uuid, const Biz::TextCallback& ok,
                                           const Biz::FailCallback& fail) {
  CorlixHttpBody body;
  body.AddParam("appUuid", app_uuid);
  Biz::HttpRequest request = SignedGatewayRequest(kGrayPath, body);
  request.header.AddParam("tenantId", Biz::GetTenantId());
  request.header.AddParam("accountId", Biz::GetAccountId());
  request.header.AddParam("employeeCode", Biz::GetEmployeeCode());
  Report(JudgeGrayAnswer(AskGateway(request, "[Corlix GetGrayUpgradeInfo]: ")), ok, fail);
}

}  // namespace Corlix
