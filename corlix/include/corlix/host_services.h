#pragma once

// What the host implements and hands to Corlix::ICorlixClient. The order of the virtual functions is part of
// the binary contract. They are called from the host's threads and from the log library's, at the same time,
// and must not throw.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "corlix/export.h"

namespace Corlix {

enum class CorlixLogLevel : int32_t { kInfo = 1, kError = 3 };

}  // namespace Corlix

namespace vobiz {

/// Used when it has a type, a port and one of the addresses.
struct PXProxyInfo {
  /// "http" or "socks5".
  std::string type;
  std::string address;
  /// Preferred when it is not empty.
  std::string alternativeAddress;
  std::string port;
  std::string user;
  std::string password;
};

/// The library calls only the first five, GetDeviceId and GetProxyInfo; the rest serve the host's other
/// users.
class CORLIX_API IAppContextHost {
 public:
  virtual ~IAppContextHost() = default;

  /// The gateway and the log hub, each with its scheme: "https://gateway.example".
  virtual std::string GetCorlixHost() = 0;
  virtual std::string GetCorlixRivletHost() = 0;
  /// Asked for at every signature; the library keeps neither key.
  virtual std::string GetCorlixAccessKey() = 0;
  virtual std::string GetCorlixSecretKey() = 0;
  /// Without a scheme: it is always reached over HTTPS.
  virtual std::string GetFileUploadHost() = 0;
  virtual std::string GetOSName() = 0;
  virtual std::string GetOSVersion() = 0;
  virtual std::string GetDeviceId() = 0;
  virtual std::string GetDeviceName() = 0;
  virtual std::string GetDeviceType() = 0;
  virtual std::string GetDeviceLocale() = 0;
  virtual std::string GetTimeZone() = 0;
  virtual base::FilePath GetAppRootPath() = 0;
  virtual std::string GetAppVersion() = 0;
  virtual std::string GetAppLocale() = 0;
  virtual std::string GetLocalizedString(const std::string& key) = 0;
  virtual std::string GetMessagingAppKey() = 0;
  virtual std::string GetMessagingAppName() = 0;
  virtual std::string GetMessagingMirelDomain() = 0;
  virtual std::string GetLongLinkServerAddr() = 0;
  virtual std::string GetLongLinkServerAddrArray() = 0;
  virtual std::string GetRPCTimeout() = 0;
  virtual std::string GetFileUploadZrpUrl() = 0;
  virtual std::string GetMediaIdZrp() = 0;
  virtual std::string GetMediaIdUrl() = 0;
  virtual std::string GetWorkWndTopHost() const = 0;
  virtual std::string GetBundleId() const = 0;
  virtual std::string GetAppBundleId() const = 0;
  virtual std::string GetXCorsDstAppName() const = 0;
  virtual std::string GetXCorsDstDomain() const = 0;
  virtual std::string GetXCorsSrcDomain() const = 0;
  virtual std::string GetDocServer() const = 0;
  /// Asked before every request. Leave it untouched for a direct connection.
  virtual void GetProxyInfo(PXProxyInfo& info) const = 0;
  virtual std::string GetCloudVisible() const = 0;
};

/// The library calls only GetLocalConfigStringEx; the README lists the keys.
class CORLIX_API IConfigCenter {
 public:
  using ConfigurationCallback = std::function<void(int code, const std::string& value)>;

  virtual ~IConfigCenter() = default;

  virtual std::string GetLocalConfigStringEx(const std::string& key) = 0;
  virtual std::string GetLocalConfigStringEx(const std::string& key, const std::string& fallback) = 0;
  virtual std::string GetTenantConfigurationByKeyLocal(const std::string& key) = 0;
  virtual void GetTenantConfigurationByKey(const std::string& key, ConfigurationCallback callback,
                                           bool flag) = 0;
  virtual bool CheckHttpSuccess(int code) = 0;
};

class CORLIX_API ICustomLogServiceHost {
 public:
  virtual ~ICustomLogServiceHost() = default;

  /// One of the library's own diagnostics, without time stamp or line end.
  virtual void CustomLogService(Corlix::CorlixLogLevel level, const std::string& line) = 0;
};

/// The host's long connection.
class CORLIX_API IOQMServiceHost {
 public:
  using Bytes = std::vector<uint8_t>;
  using Headers = std::map<std::string, std::string>;
  using RequestOk = std::function<void(const Headers& headers, const Bytes& body)>;
  using RequestFail = std::function<void(int code, const std::string& reason)>;
  using UploadOk =
      std::function<void(int64_t request_id, const std::string& media_id, const std::string& extra)>;
  using UploadFail = std::function<void(int64_t request_id, int code, const std::string& reason)>;

  virtual ~IOQMServiceHost() = default;

  /// May answer later, on any thread. `fail` may block while it resends the body over HTTP.
  virtual void ZrpRequest(const std::string& path, const Bytes& body, const Headers& headers,
                          const RequestOk& ok, const RequestFail& fail) = 0;
  /// Must answer before it returns. Otherwise the attempt has failed, and a later answer is dropped.
  virtual void UploadFile(const base::FilePath& file, const UploadOk& ok, const UploadFail& fail) = 0;
  virtual bool IsIMLogin() = 0;
  /// The answer becomes "isExternal" in the audit record of a forwarded message.
  virtual bool IsMirelMirelConv(const std::string& cid) = 0;
};

class CORLIX_API II18nServiceHost {
 public:
  virtual ~II18nServiceHost() = default;

  /// Asked for the "pendrel_security_log_*" texts of the audit records.
  virtual std::string GetLocalizedString(const std::string& key) = 0;
};

class CORLIX_API IOpsServiceHost {
 public:
  virtual ~IOpsServiceHost() = default;

  /// Takes the place of the gateway's status report when the configuration says so.
  virtual void UpdateLocalLogStatus(const std::string& media_id, const std::string& log_id) = 0;
};

}  // namespace vobiz
