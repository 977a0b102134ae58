#include "base/utf.h"
#include "client/log_stream.h"
#include "codec/json_helper.h"
#include "gateway/http_manager.h"
#include "pendrel/model/log_model.h"
#include "pendrel/pendrel_logger.h"

namespace Pendrel {
namespace {

using pendrelLogModel::LogCommitRequest;
using LongConnection = vobiz::IOQMServiceHost;

std::vector<std::string> MessagesOf(const std::string& lines) {
  std::vector<std::string> messages;
  for (const std::string& line : Biz::SplitAndTrim(lines, "\n")) {
    if (line.empty()) continue;
    Biz::JsonPool pool;
    rapidjson::Document root(pool.get());
    if (!Biz::ParseJson(line, &root)) {
      Biz::ErrorLine() << "log parse error!";
    } else if (!root.IsObject()) {
      Biz::ErrorLine() << "log format error, not is object!";
    } else if (!root.HasMember("message")) {
      Biz::ErrorLine() << "log has not member message!";
    } else if (const rapidjson::Value& message = Biz::MemberOf(root, "message"); !message.IsString()) {
      Biz::ErrorLine() << "log member message is not a string";
    } else {
      messages.emplace_back(message.GetString());
    }
  }
  return messages;
}

void CommitOverHttpIf(const char* switch_key, const LogCommitRequest& request) {
  if (Biz::ConfigCenterProxy::GetInstance()->GetLocalConfigStringEx(switch_key, "true") != "true") return;
  rapidjson::Document body(rapidjson::kObjectType);
  request.toJson(&body);
  body.RemoveMember("extensions");  // The HTTP form has no such member.
  std::string text = Biz::WriteJson(body);
  // One stray byte, in a file name say, would make the whole batch invalid JSON.
  if (!base::IsStringUTF8(text)) text = base::WideToUTF8(base::UTF8ToWide(text));
  Corlix::CorlixHttpManager::GetInstance()->UploadLogsToRivlet(text, nullptr, nullptr);
}

void CommitOverLongConnection(std::shared_ptr<const LogCommitRequest> request) {
  std::string packed;
  if (!request->packb(&packed)) {
    Biz::ErrorLine() << "pack LogCommitRequest failed!";
    return;
  }
  const auto ok = [](const LongConnection::Headers&, const LongConnection::Bytes& body) {
    std::string answer(body.begin(), body.end());
    if (pendrelLogModel::LogCommitResponse().unpackb(&answer)) return;
    Biz::ErrorLine() << "Pendrel upload real time log by zrp success, but unpack response failed.";
  };
  const auto fail = [request](int code, const std::string& reason) {
    Biz::ErrorLine() << "Pendrel upload real time(memory) by zrp log failed."
                     << Biz::ErrorResult{code, reason}.ToString();
    CommitOverHttpIf("corlix_rivlet_upload_auto_downgrade_http", *request);
  };
  Biz::OQMServiceHostProxy::GetInstance()->ZrpRequest("/r/RivletUploadI/commitLogs",
                                                      LongConnection::Bytes(packed.begin(), packed.end()),
                                                      {{"dt", "p"}}, ok, fail);
}

}  // namespace

void PendrelLogger::OnHandleUploadPendrelLog(const PendrelSubmitInfo* batch) {
  if (!batch || !batch->user_data || !batch->text || batch->length == 0) return;
  const std::string lines(batch->text, batch->length);
  // A copy, because the host may end the subscription from inside one of the calls that it gets below.
  const LogSubscribeContext context = *static_cast<const LogSubscribeContext*>(batch->user_data);
  if (batch->kind == kPendrelStorageFile) UploadLocalLog(lines, context);
  if (batch->kind == kPendrelStorageMemory) UpLoadRealtimeLog(lines, context);
}

void PendrelLogger::UpLoadRealtimeLog(const std::string& lines, const LogSubscribeContext& context) {
  auto request = std::make_shared<LogCommitRequest>();
  pendrelLogModel::LogCommitItem& item = request->mutable_logCommitItems()->emplace_back();
  item.set_bizType(context.bizType);
  item.set_logs(MessagesOf(lines));
  request->set_extensions(context.extensions);

  if (Biz::OQMServiceHostProxy::GetInstance()->IsIMLogin()) {
    CommitOverLongConnection(std::move(request));
  } else {
    CommitOverHttpIf("corlix_rivlet_upload_downgrade_http", *request);
  }
}

}  // namespace Pendrel
