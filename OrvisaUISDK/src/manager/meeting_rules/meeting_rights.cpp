#include "manager/meeting_rules/meeting_rights.h"

#include <utility>

#include "Model/feed_client.h"
#include "manager/meeting_config_keys.h"

namespace client_mirel {

using namespace MeetingConfigKeys;

MeetingRights::MeetingRights(const MemberRoster& roster, PendingUpdates& updates, Effects effects)
    : roster_(roster), updates_(updates), effects_(std::move(effects)) {}

std::string MeetingRights::muteConfirmPolicy() const {
  if (!announced_all_no_talk_) return kPolicyAllow;
  return announced_must_apply_ ? kPolicyApply : kPolicyNotAllow;
}

void MeetingRights::LiftForHost() {
  may_invite_ = may_call_ = true;
  no_talk_ = false;
}

void MeetingRights::TakeFromConfig(const OVUISDK::OVUISDKMeetingConfig& config, bool is_host) {
  announced_all_no_talk_ = config.all_no_talk;
  announced_must_apply_ = config.need_apply_talk;
  announced_new_member_mute_ = config.new_member_no_voice;
  if (is_host) return;
  may_invite_ = config.allow_invite_others;
  may_call_ = config.allow_call_others;
  no_talk_ = config.all_no_talk;
  must_apply_ = config.need_apply_talk;
}

bool MeetingRights::RecordAnnounced(const std::string& key, bool on) {
  if (key == kNewMemberNoVoice) {
    announced_new_member_mute_ = on;
  } else if (key == kAllNoTalk) {
    announced_all_no_talk_ = on;
  } else if (key == kNeedApplyTalk) {
    announced_must_apply_ = on;
  } else {
    return false;
  }
  return true;
}

bool MeetingRights::TakeOwnSwitch(const std::string& key, bool on) {
  if (key == kAllowInviteOthers) {
    may_invite_ = on;
  } else if (key == kAllowCallOthers) {
    may_call_ = on;
  } else {
    return false;
  }
  return true;
}

void MeetingRights::SetInviteOther(bool allowed) {
  may_invite_ = allowed;
  TellInviteRight();
}

void MeetingRights::SetCallOther(bool allowed) {
  may_call_ = allowed;
  for (OVFeedClient* absent : roster_.offline()) absent->allowCallOthers = allowed;
  updates_.right_bar_update_ = true;
  TellCallRight();
}

void MeetingRights::SetNoTalk(bool no_talk) {
  no_talk_ = no_talk;
  UpdateOwnMarks();
  effects_.tell(Notice::kNoTalk, MakeVariantMap({{"no_talk", no_talk}}));
}

void MeetingRights::SetNeedApplyTalk(bool on) {
  must_apply_ = on;
  talk_granted_ = false;
  UpdateOwnMarks();
  TellNeedApplyTalk();
}

void MeetingRights::GrantTalk() {
  no_talk_ = must_apply_ = false;
  talk_granted_ = true;
  UpdateOwnMarks();
  effects_.switch_own_microphone(true);
}

void MeetingRights::MicrophoneClosedByHost() {
  if (!talk_granted_) return;
  must_apply_ = true;
  UpdateOwnMarks();
  effects_.tell(Notice::kNeedApplyTalk, MakeVariantMap({{"need_apply_talk", true}}));
}

void MeetingRights::TakeHostRole() {
  if (must_apply_) {
    must_apply_ = false;
    talk_granted_ = true;
    effects_.tell(
        Notice::kNeedApplyTalk,
        MakeVariantMap({{"need_apply_talk", false}, {"show_apply_talk_list", true}, {"is_master", true}}));
  }
  SetNoTalk(false);
  effects_.switch_own_microphone(true);
  effects_.mark_own_audio(false);
}

void MeetingRights::GiveUpHostRole() {
  no_talk_ = announced_all_no_talk_;
  VariantMap no_talk = {{"no_talk", no_talk_}};
  if (no_talk_) {
    no_talk["open_micro"] = false;
    effects_.switch_own_microphone(false);
    effects_.mark_own_audio(true);
  }
  effects_.tell(Notice::kNoTalk, MakeVariantMap(std::move(no_talk)));
  must_apply_ = announced_must_apply_;
  UpdateOwnMarks();
  TellNeedApplyTalk();
}

// The screens read "is_mater" in these two notices and "is_master" in the third.
void MeetingRights::TellInviteRight() {
  effects_.tell(Notice::kInviteRight,
                MakeVariantMap({{"can_invite", may_invite_}, {"is_mater", effects_.is_host()}}));
}

void MeetingRights::TellCallRight() {
  effects_.tell(Notice::kCallRight,
                MakeVariantMap({{"can_call_other", may_call_}, {"is_mater", effects_.is_host()}}));
}

void MeetingRights::TellNeedApplyTalk() {
  effects_.tell(Notice::kNeedApplyTalk,
                MakeVariantMap({{"need_apply_talk", must_apply_}, {"is_master", effects_.is_host()}}));
}

void MeetingRights::ClearMeeting() {
  no_talk_ = must_apply_ = talk_granted_ = false;
  announced_all_no_talk_ = announced_must_apply_ = announced_new_member_mute_ = false;
}

void MeetingRights::UpdateOwnMarks() {
  OVFeedClient* own = effects_.own();
  if (!own) return;
  own->noTalk = no_talk_;
  own->needApplyTalk = must_apply_;
}

}  // namespace client_mirel
