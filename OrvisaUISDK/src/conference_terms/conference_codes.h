#pragma once

/// Why the service thinks the meeting is over. It only reports these; its owner decides.
enum OVConferenceLeaveCode : int {
  kLeaveHungUp = 0,  ///< The meeting was ended, or someone removed this participant.
  kLeaveEnteredElsewhere = 1,
  kLeaveMediaRegisterFailed = 2,
  kLeaveMediaReconnectFailed = 3,
  kLeaveRoomFull = 6,
  kLeaveMediaRefused = 7,
  kLeaveRefresh = 9,  ///< Call Refresh() instead of leaving.
  kLeaveNoDevice = 12,
  kLeaveServiceUnavailable = 14,
  kLeaveHungUpAll = 15,
  kLeaveInitFailed = 16,
  kLeaveJoinTimeout = 17,
};

/// The "event" of the state callback's map; its "client" is the OVFeedClient concerned.
enum OVClientStateEvent : int {
  kClientOnline = 0,
  kClientOffline = 1,
  kClientAudioMute = 2,
  kClientAudioUnmute = 3,
  kClientVideoMute = 4,
  kClientVideoUnmute = 5,
  kClientStartTalking = 6,
  kClientStopTalking = 7,
  kClientFloorChange = 8,
};
