#pragma once

#include <memory>
#include <type_traits>

#include "corlix/host_services.h"

namespace Biz {

/// Forwards to the host's object; without one it answers empty or false and calls no callback. The object may
/// be replaced at any time: a call that is under way keeps the old one alive.
template <typename Proxy, typename Interface>
class CORLIX_API HostProxy : public Interface {
 public:
  static Proxy* GetInstance();

  void Initialize(std::shared_ptr<Interface> host);
  void UnInitialize();

 protected:
  using Host = Interface;

  template <typename Method, typename... Arguments>
  auto Forward(Method method, Arguments&&... arguments) const {
    using Result = std::invoke_result_t<Method, Interface&, Arguments...>;
    const std::shared_ptr<Interface> host = std::atomic_load(&host_);
    return host ? ((*host).*method)(std::forward<Arguments>(arguments)...) : Result();
  }

 private:
  std::shared_ptr<Interface> host_;
};

class CORLIX_API AppContextHostProxy : public HostProxy<AppContextHostProxy, vobiz::IAppContextHost> {
 public:
  std::string GetCorlixHost() override { return Forward(&Host::GetCorlixHost); }
  std::string GetCorlixRivletHost() override { return Forward(&Host::GetCorlixRivletHost); }
  std::string GetCorlixAccessKey() override { return Forward(&Host::GetCorlixAccessKey); }
  std::string GetCorlixSecretKey() override { return Forward(&Host::GetCorlixSecretKey); }
  std::string GetFileUploadHost() override { return Forward(&Host::GetFileUploadHost); }
  std::string GetOSName() override { return Forward(&Host::GetOSName); }
  std::string GetOSVersion() override { return Forward(&Host::GetOSVersion); }
  std::string GetDeviceId() override { return Forward(&Host::GetDeviceId); }
  std::string GetDeviceName() override { return Forward(&Host::GetDeviceName); }
  std::string GetDeviceType() override { return Forward(&Host::GetDeviceType); }
  std::string GetDeviceLocale() override { return Forward(&Host::GetDeviceLocale); }
  std::string GetTimeZone() override { return Forward(&Host::GetTimeZone); }
  base::FilePath GetAppRootPath() override { return Forward(&Host::GetAppRootPath); }
  std::string GetAppVersion() override { return Forward(&Host::GetAppVersion); }
  std::string GetAppLocale() override { return Forward(&Host::GetAppLocale); }
  std::string GetLocalizedString(const std::string& key) override {
    return Forward(&Host::GetLocalizedString, key);
  }
  std::string GetMessagingAppKey() override { return Forward(&Host::GetMessagingAppKey); }
  std::string GetMessagingAppName() override { return Forward(&Host::GetMessagingAppName); }
  std::string GetMessagingMirelDomain() override { return Forward(&Host::GetMessagingMirelDomain); }
  std::string GetLongLinkServerAddr() override { return Forward(&Host::GetLongLinkServerAddr); }
  std::string GetLongLinkServerAddrArray() override { return Forward(&Host::GetLongLinkServerAddrArray); }
  std::string GetRPCTimeout() override { return Forward(&Host::GetRPCTimeout); }
  std::string GetFileUploadZrpUrl() override { return Forward(&Host::GetFileUploadZrpUrl); }
  std::string GetMediaIdZrp() override { return Forward(&Host::GetMediaIdZrp); }
  std::string GetMediaIdUrl() override { return Forward(&Host::GetMediaIdUrl); }
  std::string GetWorkWndTopHost() const override { return Forward(&Host::GetWorkWndTopHost); }
  std::string GetBundleId() const override { return Forward(&Host::GetBundleId); }
  std::string GetAppBundleId() const override { return Forward(&Host::GetAppBundleId); }
  std::string GetXCorsDstAppName() const override { return Forward(&Host::GetXCorsDstAppName); }
  std::string GetXCorsDstDomain() const override { return Forward(&Host::GetXCorsDstDomain); }
  std::string GetXCorsSrcDomain() const override { return Forward(&Host::GetXCorsSrcDomain); }
  std::string GetDocServer() const override { return Forward(&Host::GetDocServer); }
  void GetProxyInfo(vobiz::PXProxyInfo& info) const override { Forward(&Host::GetProxyInfo, info); }
  std::string GetCloudVisible() const override { return Forward(&Host::GetCloudVisible); }
};

class CORLIX_API ConfigCenterProxy : public HostProxy<ConfigCenterProxy, vobiz::IConfigCenter> {
 public:
  std::string GetLocalConfigStringEx(const std::string& key) override;
  /// The fallback is the host's to apply: without a host the answer is empty.
  std::string GetLocalConfigStringEx(const std::string& key, const std::string& fallback) override;
  std::string GetTenantConfigurationByKeyLocal(const std::string& key) override;
  void GetTenantConfigurationByKey(const std::string& key, ConfigurationCallback callback,
                                   bool flag) override;
  bool CheckHttpSuccess(int code) override;
};

class CORLIX_API CustomLogServiceHostProxy
    : public HostProxy<CustomLogServiceHostProxy, vobiz::ICustomLogServiceHost> {
 public:
  void CustomLogService(Corlix::CorlixLogLevel level, const std::string& line) override;
};

class CORLIX_API OQMServiceHostProxy : public HostProxy<OQMServiceHostProxy, vobiz::IOQMServiceHost> {
 public:
  void ZrpRequest(const std::string& path, const Bytes& body, const Headers& headers, const RequestOk& ok,
                  const RequestFail& fail) override;
  void UploadFile(const base::FilePath& file, const UploadOk& ok, const UploadFail& fail) override;
  bool IsIMLogin() override;
  bool IsMirelMirelConv(const std::string& cid) override;
};

class CORLIX_API I18nServiceHostProxy : public HostProxy<I18nServiceHostProxy, vobiz::II18nServiceHost> {
 public:
  std::string GetLocalizedString(const std::string& key) override;
};

class CORLIX_API IOpsServiceHostProxy : public HostProxy<IOpsServiceHostProxy, vobiz::IOpsServiceHost> {
 public:
  void UpdateLocalLogStatus(const std::string& media_id, const std::string& log_id) override;
};

}  // namespace Biz
