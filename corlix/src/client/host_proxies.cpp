#include "corlix/host_proxies.h"

#include "client/leaky_instance.h"

namespace Biz {

template <typename Proxy, typename Interface>
Proxy* HostProxy<Proxy, Interface>::GetInstance() {
  return LeakyInstance<Proxy>();
}

template <typename Proxy, typename Interface>
void HostProxy<Proxy, Interface>::Initialize(std::shared_ptr<Interface> host) {
  std::atomic_store(&host_, std::move(host));
}

template <typename Proxy, typename Interface>
void HostProxy<Proxy, Interface>::UnInitialize() {
  Initialize(nullptr);
}

template class HostProxy<AppContextHostProxy, vobiz::IAppContextHost>;
template class HostProxy<ConfigCenterProxy, vobiz::IConfigCenter>;
template class HostProxy<CustomLogServiceHostProxy, vobiz::ICustomLogServiceHost>;
template class HostProxy<OQMServiceHostProxy, vobiz::IOQMServiceHost>;
template class HostProxy<I18nServiceHostProxy, vobiz::II18nServiceHost>;
template class HostProxy<IOpsServiceHostProxy, vobiz::IOpsServiceHost>;

std::string ConfigCenterProxy::GetLocalConfigStringEx(const std::string& key) {
  return Forward<std::string (Host::*)(const std::string&)>(&Host::GetLocalConfigStringEx, key);
}

std::string ConfigCenterProxy::GetLocalConfigStringEx(const std::string& key, const std::string& fallback) {
  return Forward<std::string (Host::*)(const std::string&, const std::string&)>(&Host::GetLocalConfigStringEx,
                                                                                key, fallback);
}

std::string ConfigCenterProxy::GetTenantConfigurationByKeyLocal(const std::string& key) {
  return Forward(&Host::GetTenantConfigurationByKeyLocal, key);
}

void ConfigCenterProxy::GetTenantConfigurationByKey(const std::string& key, ConfigurationCallback callback,
                                                    bool flag) {
  Forward(&Host::GetTenantConfigurationByKey, key, std::move(callback), flag);
}

bool ConfigCenterProxy::CheckHttpSuccess(int code) { return Forward(&Host::CheckHttpSuccess, code); }

void CustomLogServiceHostProxy::CustomLogService(Corlix::CorlixLogLevel level, const std::string& line) {
  Forward(&Host::CustomLogService, level, line);
}

void OQMServiceHostProxy::ZrpRequest(const std::string& path, const Bytes& body, const Headers& headers,
                                     const RequestOk& ok, const RequestFail& fail) {
  Forward(&Host::ZrpRequest, path, body, headers, ok, fail);
}

void OQMServiceHostProxy::UploadFile(const base::FilePath& file, const UploadOk& ok, const UploadFail& fail) {
  Forward(&Host::UploadFile, file, ok, fail);
}

bool OQMServiceHostProxy::IsIMLogin() { return Forward(&Host::IsIMLogin); }

bool OQMServiceHostProxy::IsMirelMirelConv(const std::string& cid) {
  return Forward(&Host::IsMirelMirelConv, cid);
}

std::string I18nServiceHostProxy::GetLocalizedString(const std::string& key) {
  return Forward(&Host::GetLocalizedString, key);
}

void IOpsServiceHostProxy::UpdateLocalLogStatus(const std::string& media_id, const std::string& log_id) {
  Forward(&Host::UpdateLocalLogStatus, media_id, log_id);
}

}  // namespace Biz
