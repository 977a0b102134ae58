#pragma once

#include <functional>
#include <string>

#include "OrvisaUISDK/meeting_records.h"
#include "base_view/variant.h"
#include "manager/meeting_rules/pending_updates.h"
#include "manager/member_roster.h"

class OVFeedClient;

namespace client_mirel {

/// What the meeting's rules allow the user: to invite, to call, to talk, and whether talking needs
/// the host's leave. Beside them the rules as the host last announced them, which bind a host who
/// hands the role over. GUI thread only.
class MeetingRights {
 public:
  enum class Notice { kInviteRight, kCallRight, kNoTalk, kNeedApplyTalk };

  struct Effects {
    std::function<bool()> is_host;
    /// The user's own participant; null until the meeting information has arrived.
    std::function<OVFeedClient*()> own;
    std::function<void(Notice notice, const VariantPtr& payload)> tell;
    /// Switches the user's microphone as if the user had.
    std::function<void(bool open)> switch_own_microphone;
    /// Marks the user's row in the member list as muted or not.
    std::function<void(bool muted)> mark_own_audio;
  };

  MeetingRights(const MemberRoster& roster, PendingUpdates& updates, Effects effects);

  bool mayInvite() const { return b_invite_other_; }
  bool mayCall() const { return b_call_other_; }
  bool noTalk() const { return b_no_talk_; }
  bool mustApply() const { return b_need_apply_talk_; }
  bool newMembersMuted() const { return b_new_member_mute_; }
  /// Without the host's user id, which the conference service knows.
  MemberMarks marks() const { return {b_call_other_, b_no_talk_, b_need_apply_talk_, std::nullopt}; }
  /// Whether members may undo a mute-all, as last announced: "allow", "not_allow" or "apply".
  std::string muteConfirmPolicy() const;

  /// The host of a meeting that is about to start may do anything.
  void LiftForHost();
  /// Rules that were in force before the user came are never announced.
  void TakeFromConfig(const OVUISDK::OVUISDKMeetingConfig& config, bool is_host);
  /// Records the rules that bind a later host. False when `key` names none of them.
  bool RecordAnnounced(const std::string& key, bool on);
  /// The host's own switches come back to the host: they change its rights without a notice.
  bool TakeOwnSwitch(const std::string& key, bool on);

  void SetInviteOther(bool allowed);
  /// Also marks every absent member, whom the member list offers to call.
  void SetCallOther(bool allowed);
  void SetNoTalk(bool no_talk);
  /// The host has switched the need to apply; a word granted before ends with it.
  void SetNeedApplyTalk(bool on);
  /// The host has let the user speak.
  void GrantTalk();
  /// A granted word ends when the host closes the user's microphone.
  void MicrophoneClosedByHost();

  void TakeHostRole();
  /// The rules as last announced bind the user from now on.
  void GiveUpHostRole();
  void TellInviteRight();
  void TellCallRight();
  void TellNeedApplyTalk();

  /// Leaves the rights to invite and to call for the next meeting's configuration.
  void ClearMeeting();

 private:
  /// The member menu judges each microphone by the marks of its participant, so they must change with
  /// the rules, the host's hand-over included, and not wait for the next member list.
  void UpdateTalkMarks();

  const MemberRoster& roster_;
  PendingUpdates& updates_;
  Effects effects_;

  bool b_invite_other_ = true;
  bool b_call_other_ = true;
  bool b_no_talk_ = false;
  bool b_need_apply_talk_ = false;
  bool b_apply_talk_granted_ = false;
  bool b_host_all_no_talk_ = false;
  bool b_host_need_apply_talk_ = false;
  bool b_new_member_mute_ = false;
};

}  // namespace client_mirel
