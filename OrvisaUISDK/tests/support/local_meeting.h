#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "OrvisaUISDK/meeting_records.h"
#include "testing/child_process.h"
#include "testing/local_server.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace test_support {

/// Another client in a process of its own, without windows, with its preferences in a private
/// folder. It leaves when it is destroyed.
class MeetingGuest {
 public:
  /// Returns once the guest has entered; throws when it does not. `environment` holds further
  /// "NAME=value" entries for its process.
  MeetingGuest(const OVUISDK::OVUISDKMeetingConfig& config, const std::string& devices,
               std::vector<std::string> environment = {});
  ~MeetingGuest();

  /// "mute", "unmute", "vmute", "vunmute", "share", "unshare" or "chat TEXT".
  void Do(const std::string& command) { process_.WriteLine(command); }
  /// Waits until the guest says "add KEY", for a client that it has learned of, or "leave CODE".
  [[nodiscard]] bool WaitFor(const std::string& notice);
  /// Its exit code, which tells of sanitizer findings too.
  int Leave();

 private:
  TempDir folder_;
  ChildProcess process_;
};

/// The local meeting and media servers, and this process made ready to meet there: it trusts them,
/// has synthetic devices and keeps its preferences in a private folder.
///
/// The member "m1" is the user "user-m1". For the orders see standins/servers/sarvane_servers/meeting.
class LocalMeeting {
 public:
  static constexpr char kMeeting[] = "meeting-1";
  /// A blue camera and a grey screen, both small to spare the machine.
  static constexpr char kOwnDevices[] =
      "camera:color=2040e0,size=320x180,fps=10;microphone:tone=440;speaker;screen:color=808080,size=320x200,"
      "fps=5";
  /// A red camera and a green screen.
  static constexpr char kGuestDevices[] =
      "camera:color=e02020,size=320x180,fps=10;microphone:tone=880;speaker;screen:color=20c040,size=320x200,"
      "fps=5";

  explicit LocalMeeting(const std::vector<std::string>& server_options = {});

  OVUISDK::OVUISDKMeetingConfig Config(const std::string& member) const;
  std::unique_ptr<MeetingGuest> AddGuest(const std::string& member,
                                         const std::string& devices = kGuestDevices,
                                         std::vector<std::string> environment = {}) const;
  /// Plugs this process's devices in and out; the text is in the syntax of TAUREL_DEVICES.
  void SetDevices(const std::string& devices) const;

  nlohmann::json Order(const std::string& name, const nlohmann::json& arguments = nlohmann::json::object()) {
    return server_.Order(name, arguments);
  }
  const nlohmann::json& facts() const { return server_.facts(); }
  const TempDir& folder() const { return folder_; }

 private:
  TempDir folder_;
  LocalServer server_;
  ScopedEnv trust_;
  ScopedEnv ice_;
  ScopedEnv devices_;
};

}  // namespace test_support
