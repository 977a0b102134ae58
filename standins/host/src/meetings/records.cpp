/*
 * Translates the relay's JSON into the SDK's records, with no state of its own. Fields read with
 * `at` are required, and a missing one throws, so the worker drops the whole task and no
 * half-filled record reaches the SDK. Fields read with `value` are optional and fall back to an
 * empty default. Pictures become paths beside the executable.
 */
#include "meetings/records.h"

#include "base/file_util.h"

namespace host {
namespace {

using namespace OVUISDK;
using Config = OVUISDKMeetingConfig;

constexpr char kApplicationId[] = "sarvane-stand-in";
constexpr int kOutgoingCall = 0;
constexpr int kIncomingCall = 1;

/// The settings that outlast their message, and so must reach those who join later.
constexpr std::pair<const char*, bool Config::*> kRules[] = {
    {"allMemberSpeech", &Config::all_member_speech},
    {"allNoTalk", &Config::all_no_talk},
    {"allowCallOthers", &Config::allow_call_others},
    {"allowInviteOthers", &Config::allow_invite_others},
    {"lockMember", &Config::lock_member},
    {"meetingRecord", &Config::meeting_record},
    {"meetingToLive", &Config::meeting_to_live},
    {"needApplyTalk", &Config::need_apply_talk},
    {"newMemberNoVoice", &Config::new_member_no_voice},
};

/// A real host downloads these, and names each later with `UpdateAvatarImage`.
std::string PortraitOf(const Json& user) {
  // BaseName drops any folders in the id, so the path stays within portraits: "u7" gives u7.svg,
  // and "a/u7" gives the same.
  const base::FilePath name = base::FilePath(user.at("id").get<std::string>() + ".svg").BaseName();
  return base::GetExecutableDirectory().Append("portraits").Append(name).value();
}

/// Three of the SDK's records have these fields. Without any one of them a join fails.
template <class Record>
Record WithCredentials(const Json& ticket) {
  // The template needs only that a record has these five field names; the types may be unrelated.
  Record record;
  record.client_appid = kApplicationId;
  record.meeting_uuid = ticket.at("uuid");
  record.member_uuid = ticket.at("member_uuid");
  record.meeting_token = ticket.at("token");
  record.meeting_domain = ticket.at("domain");
  return record;
}

}  // namespace

OVUISDKGuiConfig ToGuiConfig(const Json& ticket) {
  OVUISDKGuiConfig gui;
  gui.app_logo = base::GetExecutableDirectory().Append("images/icon_mirelo_gov.svg").value();
  gui.app_window_text = "Sarvane";
  // Optional here, though ToPrepareDialog insists on a topic.
  gui.meeting_topic = ticket.value("topic", "");
  gui.meeting_code = ticket.at("code");
  return gui;
}

Config ToMeetingConfig(const Json& ticket, Mutes mutes) {
  auto config = WithCredentials<Config>(ticket);
  config.meeting_id = ticket.at("code");
  config.user_id = ticket.at("self").at("id");
  config.host_user_id = ticket.at("chair").at("id");
  config.host_name = ticket.at("chair").at("name");
  config.org_name = ticket.value("organisation", "");
  // The mutes come from the user's own choice and not from the ticket, so the caller must pass
  // them again whenever it rebuilds the configuration.
  config.mute_audio = mutes.microphone;
  config.mute_video = mutes.camera;

  const Json rules = ticket.value("rules", Json::object());
  // Sets every listed flag, so a rule that is absent or has any value but "on" becomes false. With
  // {"lockMember": "on"} only lock_member is true. A new lasting rule needs just a line in kRules.
  for (const auto& [key, flag] : kRules) config.*flag = rules.value(key, "") == "on";
  config.lock_user_id = ticket.value("locked_user", "");
  // These two are on whatever the rules say, while meeting_record and meeting_to_live follow them.
  config.enable_meeting_record = config.enable_meeting_to_live = true;
  for (const Json& app : ticket.value("apps", Json::array())) {
    // Filled by position, so the order must match the SDK's record; the second field is left
    // empty.
    config.third_apps.push_back({app.at("icon"), "", app.at("name"), app.at("url")});
  }
  return config;
}

OVUISDKPrepareDlgParam ToPrepareDialog(const Json& ticket) {
  auto dialog = WithCredentials<OVUISDKPrepareDlgParam>(ticket);
  dialog.pre_create = true;
  dialog.isVideoConference = true;
  dialog.meeting_code = ticket.at("code");
  dialog.start_title = ticket.at("topic");
  dialog.user_id = ticket.at("self").at("id");
  // An invitation shows the inviter's portrait, any other ticket the user's own. Indexing a const
  // Json needs a key that exists: `contains` checks the inviter, and the line above has already
  // thrown if there is no self.
  dialog.avatar_image_path = PortraitOf(ticket.contains("inviter") ? ticket["inviter"] : ticket["self"]);
  return dialog;
}

OVUISDKVoipDlgParam ToCallDialog(const Json& ticket) {
  const Json& self = ticket.at("self");
  const Json& peer = ticket.at("peer");
  auto dialog = WithCredentials<OVUISDKVoipDlgParam>(ticket);
  dialog.join_directly = true;
  // The caller chairs a call. The two objects are compared whole, so chair and self must agree in
  // every field, not just the id, for the call to count as outgoing.
  dialog.type = ticket.at("chair") == self ? kOutgoingCall : kIncomingCall;
  dialog.meeting_code = ticket.at("code");
  dialog.isVideo = ticket.at("video");
  dialog.self_id = self.at("id");
  dialog.self_name = self.at("name");
  dialog.self_info = self.at("info");
  dialog.self_avatar = PortraitOf(self);
  dialog.avatar_image_path = PortraitOf(peer);
  dialog.peer_id = peer.at("id");
  dialog.peer_name = peer.at("name");
  dialog.peer_info = peer.at("info");
  return dialog;
}

// Keeps the relay's order and any duplicates. An empty list gives an empty vector, and one bad
// entry throws away the whole list.
std::vector<OVUISDKMeetingMember> ToMembers(const Json& list) {
  std::vector<OVUISDKMeetingMember> members;
  for (const Json& entry : list) {
    OVUISDKMeetingMember& member = members.emplace_back();
    member.user_id = entry.at("id");
    member.display_name = entry.at("name");
    member.avatar = PortraitOf(entry);
    member.info = entry.at("info");
    member.member_uuid = entry.at("member_uuid");
    member.accept_status = entry.at("status");
    member.call_deadline = entry.at("call_deadline");
    member.apply_time = entry.at("applied_at_ms");
  }
  return members;
}

}  // namespace host
