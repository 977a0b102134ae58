#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "bodies/json_wrapper.h"
#include "bodies/xml_wrapper.h"
#include "palvex/emm_sdk.h"
#include "support/shared_instance.h"
#include "transport/request_base.h"

/// The conversations with the device-management server. Call everything else only from inside `Run`.
class RequestCommands final : public RequestBase, public SharedInstance<RequestCommands> {
 public:
  enum PullResult { kNotActivated = 0, kPulled = 1, kActivateAgain = 2 };

  ~RequestCommands() override;

  /// Runs one command at a time. Its completions are delivered afterwards, without a lock, so that the
  /// delegate may call the SDK from them.
  static void Run(const std::function<void(RequestCommands&)>& command);

  void SetDelegate(PXVeltrane::EmmSdkDelegate* delegate);
  void SetClientPkgName(std::string name) { client_.packageName = std::move(name); }
  void SetClientVersion(std::string version) { client_.clientVersion = std::move(version); }
  void SetClientBuildNum(std::string number) { client_.clientBuildNum = std::move(number); }

  /// The start-up sync.
  void initialize();
  void ActiveRequest(const std::string& server, int port, const std::string& id_token,
                     const std::string& device_id, const std::string& tenant_id);
  PullResult PullPolicy(bool full);
  void PullUserProfile();

 private:
  struct Completion {
    void (PXVeltrane::EmmSdkDelegate::*operation)(int32_t, std::string);
    int32_t code;
    std::string message;
  };

  PullResult Synchronise();
  void UploadDeviceInfo();
  void UploadPullResponse(const std::string& cmd, const std::string& flownum, int result);
  bool Apply(const PolicyCommand& command);
  xmlWrapper BodiesOfActivatedDevice() const;
  void CompleteActivation(int32_t code, std::string message);
  void CompletePull(int32_t code, std::string message);

  std::mutex command_mutex_;
  PXVeltrane::EmmSdkDelegate* delegate_ = nullptr;
  _AdditionInfos client_;
  std::vector<Completion> completions_;
};
