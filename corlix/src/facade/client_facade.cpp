#include "client/corlix_client.h"
#include "client/leaky_instance.h"
#include "corlix/client.h"

namespace Corlix {

ICorlixClient* ICorlixClient::GetInstance() { return Biz::LeakyInstance<ICorlixClient>(); }

void ICorlixClient::InitClientParams(bool enable, bool lite, const std::string& package_name,
                                     const std::string& device_type, const std::string& device_os_version,
                                     const std::string& device_model, const std::string& terminal_type,
                                     const std::string& app_version, const std::string& build_version,
                                     const std::string& project_version) {
  CorlixClient::GetInstance()->InitClientParams(enable, lite, package_name, device_type, device_os_version,
                                                device_model, terminal_type, app_version, build_version,
                                                project_version);
}

void ICorlixClient::InitUserParams(const std::string& account_id, const std::string& tenant_id,
                                   const std::string& employee_code) {
  CorlixClient::GetInstance()->InitUserParams(account_id, tenant_id, employee_code);
}

void ICorlixClient::InitLogServiceProxy(std::shared_ptr<vobiz::ICustomLogServiceHost> host) {
  CorlixClient::GetInstance()->InitLogServiceProxy(std::move(host));
}

void ICorlixClient::InitConfigCenterProxy(std::shared_ptr<vobiz::IConfigCenter> host) {
  CorlixClient::GetInstance()->InitConfigCenterProxy(std::move(host));
}

void ICorlixClient::InitAppContextProxy(std::shared_ptr<vobiz::IAppContextHost> host) {
  CorlixClient::GetInstance()->InitAppContextProxy(std::move(host));
}

void ICorlixClient::InitOqmServiceProxy(std::shared_ptr<vobiz::IOQMServiceHost> host) {
  CorlixClient::GetInstance()->InitOqmServiceProxy(std::move(host));
}

void ICorlixClient::InitI18nManagerProxy(std::shared_ptr<vobiz::II18nServiceHost> host) {
  CorlixClient::GetInstance()->InitI18nServiceProxy(std::move(host));
}

void ICorlixClient::InitOpsServiceProxy(std::shared_ptr<vobiz::IOpsServiceHost> host) {
  CorlixClient::GetInstance()->InitOpsServiceProxy(std::move(host));
}

}  // namespace Corlix
