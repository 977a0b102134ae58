#include "client/corlix_client.h"

#include <utility>

#include "client/leaky_instance.h"
#include "corlix/client.h"
#include "corlix/host_proxies.h"

namespace Corlix {

CorlixClient* CorlixClient::GetInstance() { return Biz::LeakyInstance<CorlixClient>(); }

void CorlixClient::InitClientParams(bool enable, bool lite, const std::string& package_name,
                                    const std::string& device_type, const std::string& device_os_version,
                                    const std::string& device_model, const std::string& terminal_type,
                                    const std::string& app_version, const std::string& build_version,
                                    const std::string& project_version) {
  const std::lock_guard lock(mutex_);
  if (std::exchange(clientParamsSet, true)) return;
  params_.enable = enable;
  params_.lite = lite;
  params_.packageName = package_name;
  params_.deviceType = device_type;
  params_.deviceOSVersion = device_os_version;
  params_.deviceModel = device_model;
  params_.terminalType = terminal_type;
  params_.appVersion = app_version;
  params_.buildVersion = build_version;
  params_.projectVersion = project_version;
}

void CorlixClient::InitUserParams(const std::string& account_id, const std::string& tenant_id,
                                  const std::string& employee_code) {
  const std::lock_guard lock(mutex_);
  if (std::exchange(userParamsSet, true)) return;
  params_.accountId = account_id;
  params_.tenantId = tenant_id;
  params_.employeeCode = employee_code;
}

void CorlixClient::InitLogServiceProxy(std::shared_ptr<vobiz::ICustomLogServiceHost> host) {
  Biz::CustomLogServiceHostProxy::GetInstance()->Initialize(std::move(host));
}

void CorlixClient::InitConfigCenterProxy(std::shared_ptr<vobiz::IConfigCenter> host) {
  Biz::ConfigCenterProxy::GetInstance()->Initialize(std::move(host));
}

void CorlixClient::InitAppContextProxy(std::shared_ptr<vobiz::IAppContextHost> host) {
  Biz::AppContextHostProxy::GetInstance()->Initialize(std::move(host));
}

void CorlixClient::InitOqmServiceProxy(std::shared_ptr<vobiz::IOQMServiceHost> host) {
  Biz::OQMServiceHostProxy::GetInstance()->Initialize(std::move(host));
}

void CorlixClient::InitI18nServiceProxy(std::shared_ptr<vobiz::II18nServiceHost> host) {
  Biz::I18nServiceHostProxy::GetInstance()->Initialize(std::move(host));
}

void CorlixClient::InitOpsServiceProxy(std::shared_ptr<vobiz::IOpsServiceHost> host) {
  Biz::IOpsServiceHostProxy::GetInstance()->Initialize(std::move(host));
}

}  // namespace Corlix

namespace Biz {
namespace {

using Corlix::CorlixParams;

const Corlix::CorlixClient& Client() { return *Corlix::CorlixClient::GetInstance(); }

}  // namespace

bool IsCorlixEnable() { return Client().Get(&CorlixParams::enable); }
bool IsCorlixLite() { return Client().Get(&CorlixParams::lite); }
std::string GetClientPackageName() { return Client().Get(&CorlixParams::packageName); }
std::string GetClientDeviceType() { return Client().Get(&CorlixParams::deviceType); }
std::string GetClientDeviceOSVersion() { return Client().Get(&CorlixParams::deviceOSVersion); }
std::string GetClientDeviceModel() { return Client().Get(&CorlixParams::deviceModel); }
std::string GetClientTerminalType() { return Client().Get(&CorlixParams::terminalType); }
std::string GetClientAppVersion() { return Client().Get(&CorlixParams::appVersion); }
std::string GetClientBuildVersion() { return Client().Get(&CorlixParams::buildVersion); }
std::string GetClientProjectVersion() { return Client().Get(&CorlixParams::projectVersion); }
std::string GetAccountId() { return Client().Get(&CorlixParams::accountId); }
std::string GetTenantId() { return Client().Get(&CorlixParams::tenantId); }
std::string GetEmployeeCode() { return Client().Get(&CorlixParams::employeeCode); }

}  // namespace Biz
