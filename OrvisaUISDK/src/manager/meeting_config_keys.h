#pragma once

/// The vocabulary of the configuration messages that the host application relays between the
/// participants of a meeting.
namespace client_mirel::MeetingConfigKeys {

inline constexpr char kAllMemberCamera[] = "allMemberCamera";
inline constexpr char kAllMemberMicrophone[] = "allMemberMicrophone";
inline constexpr char kAllMemberSpeech[] = "allMemberSpeech";
inline constexpr char kAllNoTalk[] = "allNoTalk";
inline constexpr char kAllowCallOthers[] = "allowCallOthers";
inline constexpr char kAllowCallOthersFromChangeHost[] = "allowCallOthersFromChangeHost";
inline constexpr char kAllowInviteOthers[] = "allowInviteOthers";
inline constexpr char kAllowInviteOthersFromChangeHost[] = "allowInviteOthersFromChangeHost";
inline constexpr char kChangeHost[] = "changeHost";
inline constexpr char kChangeHostVersionNotSupportFail[] = "changeHostVersionNotSupportFail";
inline constexpr char kEveryoneMute[] = "everyoneMute";
inline constexpr char kJoinMeeting[] = "joinMeeting";
inline constexpr char kLiveUserNum[] = "liveUserNum";
inline constexpr char kLockMember[] = "lockMember";
inline constexpr char kMeetingEnd[] = "meetingEnd";
inline constexpr char kMeetingLiveUrl[] = "meetingLiveUrl";
inline constexpr char kMeetingRecord[] = "meetingRecord";
inline constexpr char kMeetingToLive[] = "meetingToLive";
inline constexpr char kMemberCamera[] = "memberCamera";
inline constexpr char kMemberMicrophone[] = "memberMicrophone";
inline constexpr char kMemberRemoved[] = "memberRemoved";
inline constexpr char kNeedApplyTalk[] = "needApplyTalk";
inline constexpr char kNewMemberNoVoice[] = "newMemberNoVoice";
inline constexpr char kSortMember[] = "sortMember";
inline constexpr char kOpenShare[] = "open_share";

// Values. Only `kOn` reads as true.
inline constexpr char kOn[] = "on";
inline constexpr char kOff[] = "off";
inline constexpr char kFail[] = "fail";

constexpr const char* OnOff(bool on) { return on ? kOn : kOff; }

// Whether members may undo a mute-all.
inline constexpr char kPolicyAllow[] = "allow";
inline constexpr char kPolicyNotAllow[] = "not_allow";
inline constexpr char kPolicyApply[] = "apply";

}  // namespace client_mirel::MeetingConfigKeys
