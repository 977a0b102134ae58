#pragma once

#include <string>

namespace client_mirel {

// A member's answer state, in the host's member list and on a feed client.
inline const std::string MeetingAcceptStatusEnter = "enter";
inline const std::string MeetingAcceptStatusOnline = "online";
inline const std::string MeetingAcceptStatusLeave = "leave";
inline const std::string MeetingAcceptStatusOntAnswer = "notAnswer";
inline const std::string MeetingAcceptStatusCalling = "calling";

}  // namespace client_mirel

// Topics of the meeting signalling envelope.
inline const std::string OVSDKApiChannelTopicWS = "wsmessage";
inline const std::string OVSDKApiChannelTopicMedia = "media";
inline const std::string OVSDKApiChannelTopicMeeting = "meeting";
inline const std::string OVSDKApiChannelTopicStatus = "meeting_status";
inline const std::string OVSDKApiChannelTopicContronl = "meeting_control";

// Timed stages of a join: PROGRESS_ for the meeting flow, PROCESS_ for the media connection.
inline const std::string PROGRESS_START_JOIN_MEETING = "meeting.ui.startJoin";
inline const std::string PROGRESS_ENTER_MEETING_DETAIL = "meeting.ui.enterDetail";
inline const std::string PROGRESS_INVOKE_MEETING_SDK = "meeting.ui.invokeMeetingSDK";
inline const std::string PROGRESS_MEETING_JOINED = "meeting.ui.joined";
inline const std::string PROGRESS_USER_HANG_UP = "meeting.ui.hangup";
inline const std::string PROGRESS_USER_LEAVE = "meeting.ui.leave";
inline const std::string PROGRESS_MEETING_FINISHED = "meeting.ui.finished";
inline const std::string PROGRESS_MEETING_ERROR = "meeting.ui.error";
inline const std::string PROGRESS_MEETING_REJOINING = "meeting.ui.rejoining";
inline const std::string PROGRESS_MEETING_REJOINED = "meeting.ui.rejoined";
inline const std::string PROGRESS_STATUS_CHANNEL = "meeting.meetingSignaling";
inline const std::string PROGRESS_ICE_SERVER_GET_ICE_SERVER_LIST = "meeting.detectIceServer.getIceServerList";
inline const std::string PROGRESS_ICE_SERVER_LOCAL_TURN_DETECT = "meeting.detectIceServer.localTurnDetect";
inline const std::string PROGRESS_ICE_SERVER_LOCAL_TURN_DETECTED =
    "meeting.detectIceServer.localTurnDetected";
inline const std::string PROGRESS_MEETING_INFO = "meeting.getMeetingInfo";
inline const std::string PROGRESS_REGISTER_CONFIGS = "meeting.registerConfigs";
inline const std::string PROGRESS_MEMBER_LIST = "meeting.memberList";
inline const std::string PROGRESS_ICE_CONNECT = "meeting.iceConnect";
inline const std::string PROGRESS_FETCH_MEDIA_CONFIGS = "meeting.getClientConfig";
inline const std::string PROCESS_CONNECT_WS = "media.wssConnect";
inline const std::string PROCESS_REGISTER_WS = "media.wssRegister";
inline const std::string PROCESS_MSG_CREATE = "media.createOffer";
inline const std::string PROCESS_CREATE_PEER = "media.createPeer";
inline const std::string PROCESS_SET_LOCAL_SDP = "media.localSDP";
inline const std::string PROCESS_SET_REMOTE_SDP = "media.remoteSDP";
inline const std::string PROCESS_INVITE = "media.invite";
inline const std::string PROCESS_ANSWER = "media.answerOffer";
