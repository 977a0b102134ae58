#pragma once

#include <memory>
#include <string>

#include "corlix/host_services.h"

namespace Corlix {

/// Where the host starts: the parameters, then the six services, then ICorlixPendrel::Init.
class CORLIX_API ICorlixClient {
 public:
  static ICorlixClient* GetInstance();

  /// Only the first call of each of these two counts. Without `enable` no record is ever written. The logs
  /// lie in "<home>/<package_name>/log".
  void InitClientParams(bool enable, bool lite, const std::string& package_name,
                        const std::string& device_type, const std::string& device_os_version,
                        const std::string& device_model, const std::string& terminal_type,
                        const std::string& app_version, const std::string& build_version,
                        const std::string& project_version);
  void InitUserParams(const std::string& account_id, const std::string& tenant_id,
                      const std::string& employee_code);

  /// Each replaces the service handed in before; an empty pointer withdraws it.
  void InitLogServiceProxy(std::shared_ptr<vobiz::ICustomLogServiceHost> host);
  void InitConfigCenterProxy(std::shared_ptr<vobiz::IConfigCenter> host);
  void InitAppContextProxy(std::shared_ptr<vobiz::IAppContextHost> host);
  void InitOqmServiceProxy(std::shared_ptr<vobiz::IOQMServiceHost> host);
  void InitI18nManagerProxy(std::shared_ptr<vobiz::II18nServiceHost> host);
  void InitOpsServiceProxy(std::shared_ptr<vobiz::IOpsServiceHost> host);
};

}  // namespace Corlix

/// What ICorlixClient was told; false or empty before.
namespace Biz {

CORLIX_API bool IsCorlixEnable();
CORLIX_API bool IsCorlixLite();
CORLIX_API std::string GetClientPackageName();
CORLIX_API std::string GetClientDeviceType();
CORLIX_API std::string GetClientDeviceOSVersion();
CORLIX_API std::string GetClientDeviceModel();
CORLIX_API std::string GetClientTerminalType();
CORLIX_API std::string GetClientAppVersion();
CORLIX_API std::string GetClientBuildVersion();
CORLIX_API std::string GetClientProjectVersion();
CORLIX_API std::string GetAccountId();
CORLIX_API std::string GetTenantId();
CORLIX_API std::string GetEmployeeCode();

}  // namespace Biz
