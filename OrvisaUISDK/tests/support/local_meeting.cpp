/*
 * Sets up a meeting on this machine: a local server, environment variables that lead this process
 * to it, and guests that run as child processes. A guest gets its settings as one JSON argument,
 * takes commands on its input and reports by lines that WaitFor reads. This process's devices
 * stand in a file that SetDevices rewrites.
 */
#include "support/local_meeting.h"

#include <stdexcept>

#include "Utils/user_config.h"
#include "Utils/user_persistent_data.h"
#include "base/file_util.h"
#include "testing/paths.h"

namespace test_support {
namespace {

constexpr char kDeviceFile[] = "devices";

std::string GuestArgument(const OVUISDK::OVUISDKMeetingConfig& config, const TempDir& folder) {
  nlohmann::json argument{{"domain", config.meeting_domain}, {"token", config.meeting_token},
                          {"meeting", config.meeting_uuid},  {"member", config.member_uuid},
                          {"user", config.user_id},          {"audio_only", config.audio_only},
                          {"mute_audio", config.mute_audio}, {"mute_video", config.mute_video}};
  // The guest's own folder, which keeps its preferences apart from those of this process and of
  // other guests.
  argument["preferences"] = folder.path().value();
  return argument.dump();
}

std::vector<std::string> WithDevices(std::vector<std::string> environment, const std::string& devices) {
  environment.push_back("TAUREL_DEVICES=" + devices);
  return environment;
}

}  // namespace

// The argument needs the folder's path, which works because folder_ is declared before process_.
MeetingGuest::MeetingGuest(const OVUISDK::OVUISDKMeetingConfig& config, const std::string& devices,
                           std::vector<std::string> environment)
    : process_({TestBinPath("meeting_guest"), GuestArgument(config, folder_)},
               {WithDevices(std::move(environment), devices)}) {
  if (!WaitFor("entered")) throw std::runtime_error("the guest did not enter");
}

bool MeetingGuest::WaitFor(const std::string& notice) {
  // Lines that do not match are read and dropped, so notices have to be awaited in the order they
  // come. When the output ends, the answer is false.
  while (const auto said = process_.ReadLine()) {
    if (*said == notice) return true;
  }
  return false;
}

MeetingGuest::~MeetingGuest() { Leave(); }

int MeetingGuest::Leave() {
  // The end of its input is what tells the guest to leave, so it has to come before the wait.
  // Without an exit code the result is -1.
  process_.CloseInput();
  return process_.Wait().value_or(-1);
}

// The members are made in the order of their declaration: the folder and the server first, as the
// variables are built from their paths. TAUREL_DEVICES gets "@" and a file's path instead of the
// list itself, so the devices can change while the process runs.
LocalMeeting::LocalMeeting(const std::vector<std::string>& server_options)
    : server_("meeting", server_options),
      trust_("SSL_CERT_FILE", server_.ca_file()),
      ice_("TAUREL_ICE", "loopback"),
      devices_("TAUREL_DEVICES", "@" + folder_.Path(kDeviceFile).value()) {
  // Creates the file that TAUREL_DEVICES already names, so a first list is there once the
  // constructor is done.
  SetDevices(kOwnDevices);
  UserConfig::getInstance()->SetConfigFilePath(folder_.path().value());
  UserPersistentData::getInstance()->SetPreferencesPath(folder_.path().value());
}

OVUISDK::OVUISDKMeetingConfig LocalMeeting::Config(const std::string& member) const {
  OVUISDK::OVUISDKMeetingConfig config;
  config.client_appid = "tests";
  config.meeting_uuid = kMeeting;
  config.member_uuid = member;
  config.user_id = "user-" + member;
  // The server chooses the domain and token, so they are read from its facts; at() throws if one
  // is missing.
  config.meeting_domain = facts().at("domain");
  config.meeting_token = facts().at("token");
  return config;
}

std::unique_ptr<MeetingGuest> LocalMeeting::AddGuest(const std::string& member, const std::string& devices,
                                                     std::vector<std::string> environment) const {
  return std::make_unique<MeetingGuest>(Config(member), devices, std::move(environment));
}

void LocalMeeting::SetDevices(const std::string& devices) const {
  // Replaced in one step, so that a reader finds either the old list or the new one and not half
  // of it.
  if (!base::WriteFileAtomically(folder_.Path(kDeviceFile), devices))
    throw std::runtime_error("devices not written");
}

}  // namespace test_support
