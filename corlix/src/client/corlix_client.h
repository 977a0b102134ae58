#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "corlix/host_services.h"

namespace Corlix {

struct CorlixParams {
  bool enable = false;
  bool lite = false;
  std::string packageName;
  std::string deviceType;
  std::string deviceOSVersion;
  std::string deviceModel;
  std::string terminalType;
  std::string appVersion;
  std::string buildVersion;
  std::string projectVersion;
  std::string accountId;
  std::string tenantId;
  std::string employeeCode;
};

/// Keeps the parameters, which can be set once, and hands the services to their proxies.
class CORLIX_API CorlixClient {
 public:
  static CorlixClient* GetInstance();

  void InitClientParams(bool enable, bool lite, const std::string& package_name,
                        const std::string& device_type, const std::string& device_os_version,
                        const std::string& device_model, const std::string& terminal_type,
                        const std::string& app_version, const std::string& build_version,
                        const std::string& project_version);
  void InitUserParams(const std::string& account_id, const std::string& tenant_id,
                      const std::string& employee_code);

  void InitLogServiceProxy(std::shared_ptr<vobiz::ICustomLogServiceHost> host);
  void InitConfigCenterProxy(std::shared_ptr<vobiz::IConfigCenter> host);
  void InitAppContextProxy(std::shared_ptr<vobiz::IAppContextHost> host);
  void InitOqmServiceProxy(std::shared_ptr<vobiz::IOQMServiceHost> host);
  void InitI18nServiceProxy(std::shared_ptr<vobiz::II18nServiceHost> host);
  void InitOpsServiceProxy(std::shared_ptr<vobiz::IOpsServiceHost> host);

  template <typename Value>
  Value Get(Value CorlixParams::*field) const {
    const std::lock_guard lock(mutex_);
    return params_.*field;
  }

 private:
  /// Guards all below: the user may log in while the log library's thread builds a request.
  mutable std::mutex mutex_;
  CorlixParams params_;
  bool clientParamsSet = false;
  bool userParamsSet = false;
};

}  // namespace Corlix
