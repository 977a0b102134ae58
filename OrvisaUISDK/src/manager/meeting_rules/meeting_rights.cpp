#include "manager/meeting_rules/meeting_rights.h"

#include <utility>

#include "Model/feed_client.h"
#include "manager/meeting_config_keys.h"

namespace client_mirel {

using namespace MeetingConfigKeys;

MeetingRights::MeetingRights(const MemberRoster& roster, PendingUpdates& updates, Effects effects)
    : roster_(roster), updates_(updates), effects_(std::move(effects)) {}

std::string MeetingRights::muteConfirmPolicy() const {
  if (!b_host_all_no_talk_) return kPolicyAllow;
  return b_host_need_apply_talk_ ? kPolicyApply : kPolicyNotAllow;
}

void MeetingRights::LiftForHost() {
  b_invite_other_ = b_call_other_ = true;
  b_no_talk_ = false;
}

void MeetingRights::TakeFromConfig(const OVUISDK::OVUISDKMeetingConfig& config, bool is_host) {
  b_host_all_no_talk_ = config.all_no_talk;
  b_host_need_apply_talk_ = config.need_apply_talk;
  b_new_member_mute_ = config.new_member_no_voice;
  if (is_host) return;
  b_invite_other_ = config.allow_invite_others;
  b_call_other_ = config.allow_call_others;
  b_no_talk_ = config.all_no_talk;
  b_need_apply_talk_ = config.need_apply_talk;
}

bool MeetingRights::RecordAnnounced(const std::string& key, bool on) {
  if (key == kNewMemberNoVoice) {
    b_new_member_mute_ = on;
  } else if (key == kAllNoTalk) {
    b_host_all_no_talk_ = on;
  } else if (key == kNeedApplyTalk) {
    b_host_need_apply_talk_ = on;
  } else {
    return false;
  }
  return true;
}

bool MeetingRights::TakeOwnSwitch(const std::string& key, bool on) {
  if (key == kAllowInviteOthers) {
    b_invite_other_ = on;
  } else if (key == kAllowCallOthers) {
    b_call_other_ = on;
  } else {
    return false;
  }
  return true;
}

void MeetingRights::SetInviteOther(bool allowed) {
  b_invite_other_ = allowed;
  TellInviteRight();
}

void MeetingRights::SetCallOther(bool allowed) {
  b_call_other_ = allowed;
  for (OVFeedClient* absent : roster_.offline()) absent->allowCallOthers = allowed;
  updates_.right_bar_update_ = true;
  TellCallRight();
}

void MeetingRights::SetNoTalk(bool no_talk) {
  b_no_talk_ = no_talk;
  UpdateTalkMarks();
  effects_.tell(Notice::kNoTalk, MakeVariantMap({{"no_talk", no_talk}}));
}

void MeetingRights::SetNeedApplyTalk(bool on) {
  b_need_apply_talk_ = on;
  b_apply_talk_granted_ = false;
  UpdateTalkMarks();
  TellNeedApplyTalk();
}

void MeetingRights::GrantTalk() {
  b_no_talk_ = b_need_apply_talk_ = false;
  b_apply_talk_granted_ = true;
  UpdateTalkMarks();
  effects_.switch_own_microphone(true);
}

void MeetingRights::MicrophoneClosedByHost() {
  if (!b_apply_talk_granted_) return;
  b_need_apply_talk_ = true;
  UpdateTalkMarks();
  effects_.tell(Notice::kNeedApplyTalk, MakeVariantMap({{"need_apply_talk", true}}));
}

void MeetingRights::TakeHostRole() {
  if (b_need_apply_talk_) {
    b_need_apply_talk_ = false;
    b_apply_talk_granted_ = true;
    effects_.tell(
        Notice::kNeedApplyTalk,
        MakeVariantMap({{"need_apply_talk", false}, {"show_apply_talk_list", true}, {"is_master", true}}));
  }
  SetNoTalk(false);
  effects_.switch_own_microphone(true);
  effects_.mark_own_audio(false);
}

void MeetingRights::GiveUpHostRole() {
  b_no_talk_ = b_host_all_no_talk_;
  VariantMap no_talk = {{"no_talk", b_no_talk_}};
  if (b_no_talk_) {
    no_talk["open_micro"] = false;
    effects_.switch_own_microphone(false);
    effects_.mark_own_audio(true);
  }
  effects_.tell(Notice::kNoTalk, MakeVariantMap(std::move(no_talk)));
  b_need_apply_talk_ = b_host_need_apply_talk_;
  UpdateTalkMarks();
  TellNeedApplyTalk();
}

// The screens read "is_mater" in these two notices and "is_master" in the third.
void MeetingRights::TellInviteRight() {
  effects_.tell(Notice::kInviteRight,
                MakeVariantMap({{"can_invite", b_invite_other_}, {"is_mater", effects_.is_host()}}));
}

void MeetingRights::TellCallRight() {
  effects_.tell(Notice::kCallRight,
                MakeVariantMap({{"can_call_other", b_call_other_}, {"is_mater", effects_.is_host()}}));
}

void MeetingRights::TellNeedApplyTalk() {
  effects_.tell(Notice::kNeedApplyTalk,
                MakeVariantMap({{"need_apply_talk", b_need_apply_talk_}, {"is_master", effects_.is_host()}}));
}

void MeetingRights::ClearMeeting() {
  b_no_talk_ = b_need_apply_talk_ = b_apply_talk_granted_ = false;
  b_host_all_no_talk_ = b_host_need_apply_talk_ = b_new_member_mute_ = false;
}

void MeetingRights::UpdateTalkMarks() {
  const auto mark = [this](OVFeedClient& client) {
    client.noTalk = b_no_talk_;
    client.needApplyTalk = b_need_apply_talk_;
  };
  for (OVFeedClient* client : roster_.online()) mark(*client);
  if (OVFeedClient* own = effects_.own()) mark(*own);
}

}  // namespace client_mirel
