#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/task_queue.h"
#include "corlix/host_services.h"

namespace standin {

struct TelemetrySettings {
  /// "host:port" of the gateway, upload service and log hub.
  std::string server;
  std::string access_key;
  std::string secret_key;

  /// The logs lie in "<home>/<package_name>/log".
  std::string package_name = "sarvane";
  std::string app_version = "1.0.0";
  std::string device_id = "device-1";
  std::string account_id = "1001";
  std::string tenant_id = "7";
  std::string employee_code = "E-42";

  /// As given, every record goes to the log hub at once.
  std::map<std::string, std::string> configuration = {
      {"px_pendrel_config", R"({"default":"all"})"},
      {"pendrel_subscribe_types",
       R"({"subscribe_type":["trace","monitor","biz_monitor","h5_monitor","crash","security_audit"]})"},
  };
  /// The audit records' texts. A missing key stands for itself.
  std::map<std::string, std::string> texts;
  /// Gets the library's diagnostics, on any thread.
  std::function<void(Corlix::CorlixLogLevel level, const std::string& line)> log;
};

/// All six services of the telemetry library. Any thread may call it.
class TelemetryHost : public vobiz::IAppContextHost,
                      public vobiz::IConfigCenter,
                      public vobiz::ICustomLogServiceHost,
                      public vobiz::IOQMServiceHost,
                      public vobiz::II18nServiceHost,
                      public vobiz::IOpsServiceHost {
 public:
  explicit TelemetryHost(TelemetrySettings settings);

  const TelemetrySettings& settings() const { return settings_; }
  void SetConfiguration(const std::string& key, const std::string& value);
  /// The user starts logged in.
  void SetLoggedIn(bool logged_in) { logged_in_ = logged_in; }
  /// Returns once every request so far on the long connection has been answered.
  void WaitForLongConnection();

  std::string GetCorlixHost() override { return "https://" + settings_.server; }
  std::string GetCorlixRivletHost() override { return GetCorlixHost(); }
  std::string GetCorlixAccessKey() override { return settings_.access_key; }
  std::string GetCorlixSecretKey() override { return settings_.secret_key; }
  std::string GetFileUploadHost() override { return settings_.server; }
  std::string GetDeviceId() override { return settings_.device_id; }
  void GetProxyInfo(vobiz::PXProxyInfo&) const override {}
  std::string GetLocalizedString(const std::string& key) override;

  std::string GetLocalConfigStringEx(const std::string& key) override {
    return GetLocalConfigStringEx(key, "");
  }
  std::string GetLocalConfigStringEx(const std::string& key, const std::string& fallback) override;
  std::string GetTenantConfigurationByKeyLocal(const std::string& key) override {
    return GetLocalConfigStringEx(key);
  }
  void GetTenantConfigurationByKey(const std::string& key, ConfigurationCallback callback, bool) override {
    callback(200, GetLocalConfigStringEx(key));
  }
  bool CheckHttpSuccess(int code) override { return code >= 200 && code <= 299; }

  void CustomLogService(Corlix::CorlixLogLevel level, const std::string& line) override;

  void ZrpRequest(const std::string& path, const Bytes& body, const Headers& headers, const RequestOk& ok,
                  const RequestFail& fail) override;
  void UploadFile(const base::FilePath& file, const UploadOk& ok, const UploadFail& fail) override;
  bool IsIMLogin() override { return logged_in_; }
  /// True for the ids that start with "external-".
  bool IsMirelMirelConv(const std::string& cid) override;

  void UpdateLocalLogStatus(const std::string& media_id, const std::string& log_id) override;

  // The library asks for none of these.
  std::string GetOSName() override { return {}; }
  std::string GetOSVersion() override { return {}; }
  std::string GetDeviceName() override { return {}; }
  std::string GetDeviceType() override { return {}; }
  std::string GetDeviceLocale() override { return {}; }
  std::string GetTimeZone() override { return {}; }
  base::FilePath GetAppRootPath() override { return {}; }
  std::string GetAppVersion() override { return {}; }
  std::string GetAppLocale() override { return {}; }
  std::string GetMessagingAppKey() override { return {}; }
  std::string GetMessagingAppName() override { return {}; }
  std::string GetMessagingMirelDomain() override { return {}; }
  std::string GetLongLinkServerAddr() override { return {}; }
  std::string GetLongLinkServerAddrArray() override { return {}; }
  std::string GetRPCTimeout() override { return {}; }
  std::string GetFileUploadZrpUrl() override { return {}; }
  std::string GetMediaIdZrp() override { return {}; }
  std::string GetMediaIdUrl() override { return {}; }
  std::string GetWorkWndTopHost() const override { return {}; }
  std::string GetBundleId() const override { return {}; }
  std::string GetAppBundleId() const override { return {}; }
  std::string GetXCorsDstAppName() const override { return {}; }
  std::string GetXCorsDstDomain() const override { return {}; }
  std::string GetXCorsSrcDomain() const override { return {}; }
  std::string GetDocServer() const override { return {}; }
  std::string GetCloudVisible() const override { return {}; }

 private:
  const TelemetrySettings settings_;
  std::atomic<bool> logged_in_ = true;
  std::mutex configuration_mutex_;
  std::map<std::string, std::string> configuration_;
  base::TaskQueue long_connection_;
};

/// Hands the host's parameters and services to the library and opens the record log.
void StartTelemetry(const std::shared_ptr<TelemetryHost>& host);
/// Delivers the pending records, closes the record log and withdraws the services.
void StopTelemetry(TelemetryHost& host);

}  // namespace standin
