#include "palvex/emm_sdk.h"

#include "commands/request_commands.h"
#include "palvex/device_util.h"
#include "store/store_manager.h"
#include "support/data_folder.h"
#include "support/sdk_log.h"

namespace PXVeltrane {
namespace {

constexpr char kVersion[] = "1.1.0.6";

std::mutex g_facade_mutex;
EmmSdk* g_facade = nullptr;

// Before the first `init` a command would send what it cannot store, to a server that it cannot report on.
void RunOnStore(const std::string& name, const std::function<void(RequestCommands&)>& command) {
  if (!HasDataFolder()) return;
  SdkLog("RequestCommands::" + name);
  RequestCommands::Run([&](RequestCommands& commands) {
    StoreManager::shareInstance()->initialize();
    command(commands);
  });
}

}  // namespace

EmmSdk* EmmSdk::shareInstance() {
  const std::lock_guard lock(g_facade_mutex);
  if (!g_facade) g_facade = new EmmSdk;
  return g_facade;
}

void EmmSdk::freeInstance() {
  const std::lock_guard lock(g_facade_mutex);
  delete std::exchange(g_facade, nullptr);
}

EmmSdk::~EmmSdk() {
  StoreManager::freeInstance();
  RequestCommands::freeInstance();
}

void EmmSdk::init(std::string packageName, std::string clientVersion, std::string clientBuildNum,
                  EmmSdkDelegate* delegate, std::string appDataPath) {
  RequestCommands::Run([&](RequestCommands& commands) {
    SetDataFolder(appDataPath);
    SdkLog(std::string("EmmSdk::init --- Begin --- SDK Version:") + kVersion);
    SdkLog(appDataPath);
    SdkLog("PX_g_appDataPath:");
    SdkLog(g_appDataPath());
    commands.SetDelegate(delegate);
    commands.SetClientPkgName(packageName);
    commands.SetClientVersion(clientVersion);
    commands.SetClientBuildNum(clientBuildNum);
    commands.initialize();
    SdkLog("EmmSdk::init --- End ---\r\n");
  });
}

// A command of its own, so that a pull under way cannot store its answers for the next account.
void EmmSdk::bindAccount(int64_t accountId) {
  RequestCommands::Run([&](RequestCommands&) { StoreManager::shareInstance()->setAccountId(accountId); });
}

void EmmSdk::activate(std::string server, int32_t port, std::string idToken, std::string deviceId,
                      std::string tenantId) {
  RunOnStore("active", [&](RequestCommands& commands) {
    commands.ActiveRequest(server, port, idToken, deviceId, tenantId);
  });
}

void EmmSdk::processPushJson(std::string /*push*/) {
  RunOnStore("processPushJson", [](RequestCommands& commands) { commands.PullPolicy(/*full=*/false); });
}

void EmmSdk::processUserProfile() {
  RunOnStore("processUserProfile", [](RequestCommands& commands) { commands.PullUserProfile(); });
}

void EmmSdk::logout() {
  RunOnStore("logout", [](RequestCommands&) { StoreManager::shareInstance()->clean(); });
}

std::string EmmSdk::getWatermarkConfig() {
  SdkLog("RequestCommands::getWatermark");
  return StoreManager::shareInstance()->getWatermark();
}

bool EmmSdk::containsSensitiveWords(const std::string& text) {
  return StoreManager::shareInstance()->isSensitiveWord(text);
}

std::string EmmSdk::getQuvid() {
  const std::string number = PXUtils::generateQUVID();
  SdkLog(number);
  return number;
}

}  // namespace PXVeltrane
