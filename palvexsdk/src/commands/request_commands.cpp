#include "commands/request_commands.h"

#include "base/strings.h"
#include "palvex/utilities.h"
#include "store/store_manager.h"
#include "support/sdk_log.h"

namespace {

using PXVeltrane::EmmSdkDelegate;

constexpr int kServerSuccess = 1;
enum ActivationCode { kActivationFailed = 0, kActivated = 1 };
enum PullCode { kPolicyFailed = 0, kPolicyPulled = 1, kProfileFailed = 2, kProfilePulled = 3 };

StoreManager& Store() { return *StoreManager::shareInstance(); }

bool RequireActivation(const std::string& before) {
  if (!Store().isActivated()) SdkLog("Please firstly activate before " + before);
  return Store().isActivated();
}

struct XmlAnswer {
  explicit XmlAnswer(const std::string& text) {
    xmlWrapper::parse(text, values);
    const char* const digits = values["Result"].c_str();
    char* rest = nullptr;
    std::strtol(digits, &rest, 10);
    if (rest != digits) base::StringToInt(digits, &result.emplace());
  }

  std::map<std::string, std::string> values;
  std::optional<int> result;
};

// The outcome of an upload changes nothing; it is only logged.
void Upload(const std::string& subject, _REQUEST_COMMAND command, const std::string& body) {
  const _activateInfos record = Store().activateInfos();
  const std::string text =
      RequestBase::sendRequest(record.serverIp, record.port, command, kProtocolXml, body).accepted();
  if (text.empty()) return SdkLog(subject + " failed: empty response");
  XmlAnswer answer(text);
  if (!answer.result) return SdkLog(subject + " failed: no result");
  if (answer.result == kServerSuccess) return SdkLog(subject + " success");
  SdkLog(subject + base::StringPrintf(" failed : %d message: %s", *answer.result,
                                      trancateString(MaskSecrets(answer.values["Message"])).c_str()));
}

}  // namespace

RequestCommands::~RequestCommands() { SetLogDelegate(nullptr); }

void RequestCommands::Run(const std::function<void(RequestCommands&)>& command) {
  RequestCommands& self = *shareInstance();
  std::unique_lock lock(self.command_mutex_);
  try {
    command(self);
  } catch (const std::exception& error) {
    SdkLog(std::string("command failed: ") + error.what());
  }
  const std::vector<Completion> completions = std::exchange(self.completions_, {});
  EmmSdkDelegate* const delegate = self.delegate_;
  lock.unlock();

  if (!delegate) return;
  for (const auto& [operation, code, message] : completions) (delegate->*operation)(code, message);
}

void RequestCommands::SetDelegate(EmmSdkDelegate* delegate) {
  delegate_ = delegate;
  SetLogDelegate(delegate);
}

void RequestCommands::initialize() {
  Store().initialize();
  if (!Store().isActivated() || Synchronise() != kActivateAgain) return;
  SdkLog("pullpolicy failed, retry re-activate");
  Store().clean();
}

RequestCommands::PullResult RequestCommands::Synchronise() {
  UploadDeviceInfo();
  PullUserProfile();
  return PullPolicy(/*full=*/true);
}

void RequestCommands::ActiveRequest(const std::string& server, int port, const std::string& id_token,
                                    const std::string& device_id, const std::string& tenant_id) {
  SdkLog("RequestCommands::ActiveRequest");
  SdkLog("idToken : ***");
  if (Store().isActivated()) {
    SdkLog("already activated");
    return CompleteActivation(kActivated, "active successful");
  }
  Store().clean();
  SetTokenInUse(id_token);

  _AdditionInfos infos = client_;
  infos.idToken = id_token;
  infos.deviceId = device_id;
  infos.tenantId = tenant_id;
  const std::string text =
      sendRequest(server, port, kCommandActivate, kProtocolXml, xmlWrapper(infos).activeContent()).accepted();
  XmlAnswer answer(text);
  if (!answer.result || (answer.result == kServerSuccess && answer.values["ClientUID"].empty())) {
    SdkLog("empty response");
    return CompleteActivation(kActivationFailed,
                              text.empty() ? "active failed: empty response" : "active failed: no result");
  }
  if (answer.result != kServerSuccess) return CompleteActivation(*answer.result, answer.values["Message"]);

  _activateInfos record;
  record.version = versionNumber();
  record.serverIp = server;
  record.port = port;
  record.tenantId = tenant_id;
  record.udid = answer.values["ClientUID"];
  record.userName = answer.values["UserName"];
  record.commonName = answer.values["CommonName"];
  if (!Store().save(record)) return CompleteActivation(kActivationFailed, "active failed: save failed");
  Synchronise();
  CompleteActivation(kActivated, "active successful");
}

void RequestCommands::UploadDeviceInfo() {
  SdkLog("RequestCommands::UploadDeviceInfo");
  if (!RequireActivation("upload device infos")) return;
  Upload("Upload device info", kCommandUploadDeviceInfo, BodiesOfActivatedDevice().uploadDeviceInfoContent());
}

void RequestCommands::UploadPullResponse(const std::string& cmd, const std::string& flownum, int result) {
  SdkLog("RequestCommands::UploadPullResponse");
  if (!RequireActivation("upload pull response")) return;
  Upload("Upload pull response", kCommandAcknowledgePull,
         BodiesOfActivatedDevice().uploadPullResponseContent(cmd, flownum, result));
}

RequestCommands::PullResult RequestCommands::PullPolicy(bool full) {
  SdkLog("RequestCommands::PullPolicy");
  if (!RequireActivation("any pull command")) return kNotActivated;
  const _activateInfos record = Store().activateInfos();
  const std::string body = jsonWrapper(record.udid, record.tenantId).pullContent(full, record.maxcmdnum);
  const ServerAnswer reply =
      sendRequest(record.serverIp, record.port, kCommandPullPolicy, kProtocolJson, body);
  const JsonAnswer answer = jsonWrapper::parse(reply.body, jsonWrapper::Question::kPolicyPull);

  // A server may refuse a revoked device with an error status, so this one answer counts whatever the status.
  if (answer.result == JsonAnswer::kActivateAgain) return kActivateAgain;
  if (!reply.succeeded() || answer.result == JsonAnswer::kUnreadable) {
    SdkLog("Pull policy failed: empty response");
    CompletePull(kPolicyFailed, "pull empty response");
    return kPulled;
  }
  for (const PolicyCommand& command : answer.commands) {
    if (Apply(command)) continue;
    CompletePull(kPolicyFailed, "pull failed: save failed");
    return kPulled;
  }
  if (delegate_) SdkLog("call onPullCompletion");
  CompletePull(kPolicyPulled, "pull successful");
  return kPulled;
}

// The command's number and its policy are saved together, and only what was saved is acknowledged.
bool RequestCommands::Apply(const PolicyCommand& command) {
  const bool has_policy = command.watermark || command.words;
  if (!has_policy && !command.cmdnum) return true;

  _activateInfos record = Store().activateInfos();
  record.version = versionNumber();
  record.maxcmdnum = command.cmdnum.value_or(record.maxcmdnum);
  std::optional<_sensitiveInfos> sensitive;
  std::optional<_watermarkInfos> watermark;
  if (command.words) sensitive = {command.checksum, *command.words};
  if (command.watermark) watermark = {command.checksum, *command.watermark};
  if (!Store().save(record, sensitive, watermark)) return false;

  if (has_policy) UploadPullResponse(command.cmdType, command.policyId, kServerSuccess);
  return true;
}

void RequestCommands::PullUserProfile() {
  SdkLog("RequestCommands::PullUserProfile");
  if (!RequireActivation("any pull command")) return;
  _activateInfos record = Store().activateInfos();
  const JsonAnswer answer =
      jsonWrapper::parse(sendRequest(record.serverIp, record.port, kRestUserProfile, record.udid).accepted(),
                         jsonWrapper::Question::kUserProfile);
  if (answer.result != JsonAnswer::kDelivered) {
    SdkLog("Pull user profile failed: empty response");
    return CompletePull(kProfileFailed, "pull user profile empty response");
  }
  if (!answer.phone_numbers.empty()) {
    record.phoneNo = answer.phone_numbers.back();
    if (!Store().save(record)) return CompletePull(kProfileFailed, "pull user profile failed: save failed");
  }
  CompletePull(kProfilePulled, "pull user profile successful");
}

xmlWrapper RequestCommands::BodiesOfActivatedDevice() const {
  const _activateInfos record = Store().activateInfos();
  _AdditionInfos infos = client_;
  infos.tenantId = record.tenantId;
  infos.clientUid = record.udid;
  return xmlWrapper(infos);
}

void RequestCommands::CompleteActivation(int32_t code, std::string message) {
  completions_.push_back({&EmmSdkDelegate::onActiveCompletion, code, std::move(message)});
}

void RequestCommands::CompletePull(int32_t code, std::string message) {
  completions_.push_back({&EmmSdkDelegate::onPullCompletion, code, std::move(message)});
}
