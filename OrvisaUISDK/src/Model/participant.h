#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

/// A participant's live state in the server's numbers; -1 until the server has reported one.
struct OVCallState {
  static constexpr int32_t kTalking = 2;

  int32_t hasVideo = -1;
  int32_t extension = -1;
  int32_t ringing = -1;
  int32_t cellphone = -1;
  int32_t online = -1;
  int32_t mute = -1;  ///< 0 open, 1 muted, or kTalking.
  int32_t vmute = -1;
  int32_t callType = -1;
};

/// The texts shown for a participant. The host's member list sets them and the signalling reader leaves them
/// empty, but a record handed to the conference service may carry its own.
struct OVParticipantNames {
  std::string displayName;
  std::string translationName;  ///< The name in the second language.
  std::string memberInfo;       ///< The line shown under the name.
  std::string alternativeInfo;  ///< Stands in for an empty memberInfo under language 1.
  std::string translationInfo;  ///< Preferred to memberInfo under the other languages.
  std::string fallbackInfo;     ///< Shown when none of the others gives a text.
};

/// One participant as the meeting server describes it.
struct OVParticipant : OVParticipantNames {
  static constexpr int32_t kMemberTypeRoom = 2;
  static constexpr int32_t kMemberTypeExternal = 3;
  static constexpr int32_t kRoomTypeHardware = 1;

  std::string aliasName;
  std::string aliasNamePinYin;
  int32_t appointmentId = 0;
  std::string audioStreamType;
  std::string bu;
  std::string building;
  std::string callUUID;
  std::string cellPhone;
  std::string city;
  std::string companyName;
  std::string country;
  std::string email;
  std::string empId;
  std::string extensionPhone;
  std::string floor;
  std::string jobName;
  std::string jobNameEn;
  std::string jobDesc;
  int32_t joinType = 0;
  std::string lastName;
  std::string lastNamePinYin;
  int32_t memberId = 0;
  int32_t memberType = 0;
  std::string memberUUID;
  std::string roomId;
  std::string roomName;
  int32_t roomType = 0;
  std::string screenCode;
  std::string status;
  int32_t userId = 0;
  OVCallState callState;
};

/// Readers of the server's objects. A value of the wrong type makes a reader return false and leave
/// its output as it was.
class ParseData {
 public:
  /// Needs a "memberUUID"; any other absent or null key gives the default. The names come back empty.
  static bool ParseJsonToParticipant(const nlohmann::json& object, OVParticipant& participant);
  /// Needs all eight members.
  static bool ParseJsonToCallState(const nlohmann::json& object, OVCallState& state);
};
