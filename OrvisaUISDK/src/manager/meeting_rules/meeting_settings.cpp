#include "manager/meeting_rules/meeting_settings.h"

#include <glog/logging.h>

namespace client_mirel {
namespace {

using Config = MeetingSettings::Config;

struct Rule {
  const char* name;
  bool Config::*flag;
};

constexpr Rule kRuleFlags[] = {
    {"all_member_speech", &Config::all_member_speech},
    {"all_no_talk", &Config::all_no_talk},
    {"need_apply_talk", &Config::need_apply_talk},
    {"new_member_no_voice", &Config::new_member_no_voice},
    {"allow_invite_others", &Config::allow_invite_others},
    {"allow_call_others", &Config::allow_call_others},
    {"meeting_to_live", &Config::meeting_to_live},
    {"enable_meeting_to_live", &Config::enable_meeting_to_live},
    {"meeting_record", &Config::meeting_record},
    {"enable_meeting_record", &Config::enable_meeting_record},
    {"all_member_microphone", &Config::all_member_microphone},
    {"all_member_camera", &Config::all_member_camera},
    {"lock_member", &Config::lock_member},
};

constexpr char kLogTag[] = "[MainMeetingManager] ";

}  // namespace

void MeetingSettings::Take(const Config& rules) {
  for (const Rule& rule : kRuleFlags) {
    LOG(INFO) << kLogTag << rule.name << ": " << rules.*rule.flag;
    config_.*rule.flag = rules.*rule.flag;
  }
  LOG(INFO) << kLogTag << "lock_user_id: " << rules.lock_user_id;
  LOG(INFO) << kLogTag << "open_camera_time_: " << rules.open_camera_time_;
  LOG(INFO) << kLogTag << "video_definition_: " << rules.video_definition_;
  config_.lock_user_id = rules.lock_user_id;
  config_.open_camera_time_ = rules.open_camera_time_;
  config_.video_definition_ = rules.video_definition_;
}

bool MeetingSettings::Refused(Broadcast broadcast) {
  bool& state = flag(broadcast);
  state = !state;
  return state;
}

bool MeetingSettings::on(Broadcast broadcast) const {
  return broadcast == Broadcast::kLive ? config_.meeting_to_live : config_.meeting_record;
}

bool& MeetingSettings::flag(Broadcast broadcast) {
  return broadcast == Broadcast::kLive ? config_.meeting_to_live : config_.meeting_record;
}

}  // namespace client_mirel
