#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#pragma GCC visibility push(default)

/// Held around every `onSdkLog`.
extern std::mutex global_mt;

namespace PXVeltrane {

/// The data folder of the last `init`, or null. The next `init` frees it. An executable that links the SDK
/// may get a copy of this variable that never changes: call `EmmSdk::g_appDataPath` instead.
extern char* PX_g_appDataPath;

/// Implemented and owned by the host. Completions may call the SDK; `onSdkLog` must not.
class EmmSdkDelegate {
 public:
  /// 1 is success; 0 is a failure on the way; any other code is the server's refusal.
  virtual void onActiveCompletion(int32_t code, std::string message) = 0;
  /// Policy: 0 failed, 1 pulled. User profile: 2 failed, 3 pulled.
  virtual void onPullCompletion(int32_t code, std::string message) = 0;
  virtual void onSdkLog(std::string text) = 0;
};

/// May be called from any thread. Commands run one at a time and return when their network calls are done.
/// Until the first `init` names the data folder nothing is written anywhere: commands do nothing, the two
/// questions answer as for a device that is not activated, and only `bindAccount` is kept.
class EmmSdk {
 public:
  static EmmSdk* shareInstance();
  /// No other call may be under way.
  static void freeInstance();
  static char* g_appDataPath();

  /// Loads the state from `appDataPath` and, when it belongs to the bound account, syncs it with the server.
  /// `delegate` may be null.
  void init(std::string packageName, std::string clientVersion, std::string clientBuildNum,
            EmmSdkDelegate* delegate, std::string appDataPath);
  /// The stored state counts only while its account is bound. After `init`, binding pulls nothing.
  void bindAccount(int64_t accountId);
  /// Unless the bound account is activated already, first drops the stored state, whoever it belongs to.
  void activate(std::string server, int32_t port, std::string idToken, std::string deviceId,
                std::string tenantId);
  /// Pulls what is new; the text is not read.
  void processPushJson(std::string push);
  void processUserProfile();
  /// Drops the stored state and its file.
  void logout();

  /// These two never wait for a command. Without an activation they give an empty text and false.
  std::string getWatermarkConfig();
  bool containsSensitiveWords(const std::string& text);

  /// The device number: 64 hexadecimal digits, derived once and kept in the data folder; empty before `init`.
  std::string getQuvid();

 private:
  EmmSdk() = default;
  ~EmmSdk();
};

}  // namespace PXVeltrane

#pragma GCC visibility pop
