// The other side of a test's meeting; see MeetingGuest in support/local_meeting.h.

#include <glog/logging.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "ConferenceManager/conference_service.h"
#include "OrvisaUISDK/meeting_records.h"
#include "Utils/user_config.h"
#include "Utils/user_persistent_data.h"

namespace {

// The five strings are required, as at throws when a key is absent; the three flags fall back to
// false.
OVUISDK::OVUISDKMeetingConfig ReadConfig(const nlohmann::json& argument) {
  OVUISDK::OVUISDKMeetingConfig config;
  config.client_appid = "guest";
  config.meeting_domain = argument.at("domain");
  config.meeting_token = argument.at("token");
  config.meeting_uuid = argument.at("meeting");
  config.member_uuid = argument.at("member");
  config.user_id = argument.at("user");
  config.audio_only = argument.value("audio_only", false);
  config.mute_audio = argument.value("mute_audio", false);
  config.mute_video = argument.value("mute_video", false);
  return config;
}

// Commands are compared whole, except for chat, and an unknown one does nothing.
void Obey(OVConferenceService& service, const std::string& command) {
  OVFeedClient* const own = service.OwnClient();
  // Until there is an own client, every command is dropped rather than kept for later, even those
  // that do not use it.
  if (!own) return;
  // The comparison supplies the flag: "mute" passes true and "unmute" false.
  if (command == "mute" || command == "unmute") own->muteAudio(command == "mute", true);
  if (command == "vmute" || command == "vunmute") own->muteVideo(command == "vmute", true);
  if (command == "share") service.DesktopShare();
  if (command == "unshare") service.StopShare();
  // The prefix with its blank is five characters long, so "chat hello" sends "hello".
  if (command.rfind("chat ", 0) == 0) service.SendChatMessage(command.substr(5).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  FLAGS_minloglevel = google::GLOG_ERROR;
  const nlohmann::json argument = nlohmann::json::parse(argv[1]);
  const std::string preferences = argument.at("preferences");
  UserConfig::getInstance()->SetConfigFilePath(preferences);
  UserPersistentData::getInstance()->SetPreferencesPath(preferences);
  OVConferenceService service(nullptr);
  service.UpdateConfigInfo(ReadConfig(argument));
  // The callbacks end their lines with std::endl because output to a pipe is buffered, and a
  // reader would not see an unflushed line.
  service.RegEnterRoomSuccess([] { std::cout << "entered" << std::endl; });
  service.RegLeaveRoomWithReason(
      [](int code, const std::string&) { std::cout << "leave " << code << std::endl; });
  service.RegAddClient(
      [](void* client) { std::cout << "add " << static_cast<OVFeedClient*>(client)->key << std::endl; });
  service.Join();
  service.ActiveConference();

  std::cin.tie(nullptr);
  // Blocks between commands; closing the input ends the loop and is thereby the order to leave the
  // meeting.
  for (std::string command; std::getline(std::cin, command);) Obey(service, command);
  service.SetLeaving(true);
  service.Leave();
}
