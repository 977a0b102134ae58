/*
 * Applies the meeting server's JSON messages to the service and its clients. ReadMessage sorts
 * them by topic into registration replies, answers to requests and notifications. An answer first
 * takes its request out of the resend cache; a notification goes by its eventId, either to a
 * handler for the whole meeting or, through the table in HandleMemberMessage, to one for a single
 * client. That table step stores a call state sent along before the handler runs, so handlers read
 * the new state from the client and not from the body.
 */
#include <glog/logging.h>

#include <optional>
#include <vector>

#include "MediaStatus/meeting_enrollment.h"
#include "MeetingHttp/rlx_logger.h"
#include "Model/feed_client.h"
#include "SignalChannel/signal_channel.h"
#include "Utils/json_values.h"
#include "Utils/sdk_constants.h"
#include "base_view/variant.h"

using json_values::Member;
using json_values::Text;

namespace {

constexpr int kSuccess = 200;

void LogMalformed(const char* what) {
  LOG(WARNING) << "malformed " << what << " from the meeting server dropped";
}

struct MemberLists {
  std::vector<OVParticipant> members;
  std::vector<OVParticipant> rooms;
};

// Each entry is parsed in place in the new last element, which is taken off again on failure, so
// one bad entry costs only itself. A null list counts as empty.
std::vector<OVParticipant> ReadParticipants(const nlohmann::json& list) {
  std::vector<OVParticipant> participants;
  participants.reserve(list.size());
  for (const auto& entry : list) {
    if (ParseData::ParseJsonToParticipant(entry, participants.emplace_back())) continue;
    participants.pop_back();
    LogMalformed("participant");
  }
  return participants;
}

// The member list must be an array, while the room list may be absent or null. A body with just
// "memberList": [] thus gives two empty lists, but one with just "roomList": [] is dropped.
std::optional<MemberLists> ReadMemberLists(const nlohmann::json& body) {
  const auto& members = Member(body, "memberList");
  const auto& rooms = Member(body, "roomList");
  if (members.is_array() && (rooms.is_array() || rooms.is_null()))
    return MemberLists{ReadParticipants(members), ReadParticipants(rooms)};
  LogMalformed("member list");
  return std::nullopt;
}

// Changes one field of the stored call state and leaves the others as they are.
void SetCallState(OVFeedClient& client, int32_t OVCallState::*field, int32_t value) {
  client.UpdateParticipant([&](OVParticipant& record) { record.callState.*field = value; });
}

}  // namespace

void OVConferenceSignalChannel::ReadMessage(const json& message) {
  // Member() gives null for whatever is absent, and null equals no string or number, so the
  // comparisons below need no checks of their own.
  const json& topic = Member(message, "topic");
  if (topic == OVSDKApiChannelTopicWS) {
    if (Member(message, "messageType") != "register_getconfig") return;
    // While the first registration is pending, the service gets the reply whatever its response
    // code, so it hears of a refusal too. HandleRegistered() needs a 200.
    if (first_registration_pending_) service_.HandleRegisterConfigInfo(message);
    if (Member(message, "responseCode") == kSuccess) HandleRegistered();
  } else if (message.contains("topic")) {
    // Only a JSON true marks an answer; any other message with a topic at this level is ignored
    // without a log line.
    if (Member(message, "response") != true) return;
    const auto request_id = Text(Member(message, "requestId"));
    if (!request_id) return LogMalformed("answer");
    // Done before the response code is looked at, so that a refused request also counts as
    // answered and is not sent again.
    RemoveSendMessageFromCacheWithId(*request_id);
    HandleResponseMessage(message);
  } else if (Member(message, "data", "topic") == OVSDKApiChannelTopicMeeting) {
    HandleOrvisaSignalingMessage(Member(message, "data", "body"));
  }
}

void OVConferenceSignalChannel::HandleResponseMessage(const json& answer) {
  const json& topic = Member(answer, "topic");
  const json& type = Member(answer, "messageType");
  if (type == "memberlist") {
    // A refused member list ends that stage of the join as failed, whichever topic the answer
    // carries.
    if (Member(answer, "responseCode") != kSuccess) return EndJoinStage(PROGRESS_MEMBER_LIST, false);
    // The answer's body has the same form as a kEventWssConnect notification, so both share one
    // handler.
    if (topic == OVSDKApiChannelTopicStatus) HandleWssConnectMessage(Member(answer, "data", "body"));
  } else if (topic == OVSDKApiChannelTopicContronl) {
    if (type == "meetinginfo") service_.HandleMeetingInfo(answer);
    if (type == "hangupall") service_.HangUpWithReason(kLeaveHungUpAll);
  }
}

void OVConferenceSignalChannel::HandleOrvisaSignalingMessage(const json& body) {
  // The id may be written as 5 or 5.0; 5.5 or the string "5" drops the notification.
  const auto event = json_values::WholeNumber(Member(body, "eventId"));
  if (!event) return LogMalformed("notification");
  const auto key = Text(Member(body, "memberUUID"));
  // Null when the body names no member or one without a client. The events about the whole meeting
  // are still handled then.
  OVFeedClient* const client = key ? service_.GetClientWithUUID(*key) : nullptr;

  // Talking events are left out of the monitor's record. Every other event is recorded, even with
  // an unknown id or member.
  if (event != kEventStartTalking && event != kEventStopTalking) {
    json record = {{"value", "receiveMemberStatus"}, {"status", json_values::Dump(body)}};
    if (client) record.update(json{{"statusMember", client->key}, {"statusPerson", client->ClientDispaly()}});
    monitor::Event(std::move(record));
  }

  switch (*event) {
    case kEventAddMember:
      return HandleAddmemberMessage(body);
    case kEventDeleteMember:
      return HandleDelmemberMessage(body);
    case kEventWssConnect:
      return HandleWssConnectMessage(body);
    case kEventDeleteConference:
      return HandleDelConferenceMessage();
    default:
      // An event about a participant without a client ends here. An id that is in neither the
      // switch nor the table matches nothing and has no effect.
      if (client) HandleMemberMessage(*event, body, *client);
  }
}

void OVConferenceSignalChannel::HandleMemberMessage(int64_t event, const json& body, OVFeedClient& client) {
  using Channel = OVConferenceSignalChannel;
  // One row per event about a participant. With has_call_state set, the body must hold a
  // "callState"; a null logged_as means no log line. A new event of this kind needs its row here
  // and its enumerator in OVSignalEventId.
  static constexpr struct {
    OVSignalEventId event;
    const char* logged_as;
    bool has_call_state;
    void (Channel::*handle)(const json&, OVFeedClient&);
  } kHandlers[] = {
      {kEventRing, "ring", false, &Channel::HandleRingMessage},
      {kEventOnline, "online", true, &Channel::HandleOnlineMessage},
      {kEventOffline, "offline", true, &Channel::HandleOfflineMessage},
      {kEventAudioMute, "audio mute", true, &Channel::HandleAudioMuteMessage},
      {kEventAudioUnmute, "audio unmute", true, &Channel::HandleAudioUnmuteMessage},
      {kEventStartTalking, "start talking", false, &Channel::HandleStartTalkingMessage},
      {kEventStopTalking, "stop talking", false, &Channel::HandleStopTalkingMessage},
      {kEventFloorChange, nullptr, false, &Channel::HandleFloorChangeMessage},
      {kEventVideoMute, "video mute", true, &Channel::HandleVideoMute},
      {kEventVideoUnmute, "video unmute", true, &Channel::HandleVideoUnMute},
      {kEventKickMember, "kickmember", false, &Channel::HandleKickMemberMessage},
  };

  for (const auto& handler : kHandlers) {
    if (handler.event != event) continue;
    if (handler.logged_as)
      LOG(INFO) << "receive " << handler.logged_as << " message, displayname:" << client.ClientDispaly();
    if (handler.has_call_state) {
      // A call state that cannot be parsed drops the whole event: the client keeps its former
      // state and the handler does not run.
      OVCallState state;
      if (!ParseData::ParseJsonToCallState(Member(body, "callState"), state))
        return LogMalformed("call state");
      client.UpdateParticipant([&](OVParticipant& record) { record.callState = state; });
    }
    (this->*handler.handle)(body, client);
  }
}

void OVConferenceSignalChannel::HandleRingMessage(const json& /*body*/, OVFeedClient& client) {
  SetCallState(client, &OVCallState::ringing, 1);
  service_.DisplayClientAutomatically();
}

void OVConferenceSignalChannel::HandleOnlineMessage(const json& /*body*/, OVFeedClient& client) {
  // The state read here is the one HandleMemberMessage has just stored. If it does not say online,
  // or the meeting is being left, the mute settings stay untouched, but the steps after this block
  // still run.
  if (const OVCallState state = client.callState(); state.online == 1 && !service_.IsLeaving()) {
    if (client.local) {
      // The Take calls answer true only once, so a later online event does not mute the user
      // again.
      if (service_.TakeAudioMuteOnEntry()) client.muteAudio(true, true);
      if (service_.TakeVideoMuteOnEntry()) client.muteVideo(true, true);
    } else {
      // Another participant's video is shown only with hasVideo 1 and vmute 0; hasVideo 0 with
      // vmute 0 still gives muteVideo(true).
      client.muteVideo(state.hasVideo != 1 || state.vmute != 0, false);
      client.muteAudio(state.mute == 1, false);
    }
  }
  // Runs for anyone's online event, not just the user's own, and reads the own client's state
  // afresh.
  CheckExtensionAndCellphoneOnlineStatus();
  service_.DisplayClientAutomatically();
  NotifyStateCallBack(client, kClientOnline);
}

void OVConferenceSignalChannel::HandleOfflineMessage(const json& body, OVFeedClient& client) {
  if (client.local) {
    // Once the own client is no longer online, nothing more happens here: no closing, no new
    // layout and no state callback.
    if (!client.isOnline()) return;
    // One's own mobile has hung up, so the microphone takes over again.
    if (Member(body, "memberSource") == "FreeSWITCH" &&
        Member(body, "callNumber") == client.participant().cellPhone) {
      // Overrides the cellphone value in the call state that came with this message.
      SetCallState(client, &OVCallState::cellphone, -1);
      client.muteAudio(false, true);
    }
  }
  // Judged by the call state just stored, so a participant who still counts as online after this
  // event keeps the client.
  if (!client.isOnline()) service_.CloseClient(&client);
  service_.DisplayClientAutomatically();
  NotifyStateCallBack(client, kClientOffline);
}

void OVConferenceSignalChannel::HandleAudioMuteMessage(const json& /*body*/, OVFeedClient& client) {
  client.muteAudio(true, false);
  NotifyStateCallBack(client, kClientAudioMute);
}

void OVConferenceSignalChannel::HandleAudioUnmuteMessage(const json& /*body*/, OVFeedClient& client) {
  // With both of the user's telephones in the meeting, the server's unmute is turned into a mute,
  // as in CheckExtensionAndCellphoneOnlineStatus(). The callback reports an unmute all the same.
  if (client.local && client.isExtensionAndCellphoneOnline()) {
    client.muteAudio(true, false);
  } else if (!client.isAudioEnabled()) {
    client.muteAudio(false, false);
  }
  NotifyStateCallBack(client, kClientAudioUnmute);
}

void OVConferenceSignalChannel::HandleStartTalkingMessage(const json& /*body*/, OVFeedClient& client) {
  // Talking is kept in the same field as mute, so this overwrites the mute value that was there.
  SetCallState(client, &OVCallState::mute, OVCallState::kTalking);
  NotifyStateCallBack(client, kClientStartTalking);
}

// This forgets a mute in the call state; the client's audioMuted is the one to believe.
void OVConferenceSignalChannel::HandleStopTalkingMessage(const json& /*body*/, OVFeedClient& client) {
  SetCallState(client, &OVCallState::mute, 0);
  NotifyStateCallBack(client, kClientStopTalking);
}

void OVConferenceSignalChannel::HandleFloorChangeMessage(const json& /*body*/, OVFeedClient& client) {
  if (!client.local) {
    // The reset has to come before the flag is set, or it could undo it. When the user gets the
    // floor, flags and layout stay as they are and only the callback runs.
    service_.ResetFloorChangeToDefault();
    client.floorChange = true;
    service_.DisplayClientAutomatically();
  }
  NotifyStateCallBack(client, kClientFloorChange);
}

void OVConferenceSignalChannel::HandleVideoMute(const json& /*body*/, OVFeedClient& client) {
  // Unlike the audio events, the video events do not switch the user's own device; for the own
  // client they only refresh the view and report the event.
  if (!client.local) client.muteVideo(true, false);
  service_.UpdateRenderViewContent(&client);
  NotifyStateCallBack(client, kClientVideoMute);
}

void OVConferenceSignalChannel::HandleVideoUnMute(const json& /*body*/, OVFeedClient& client) {
  if (!client.local) client.muteVideo(false, false);
  service_.UpdateRenderViewContent(&client);
  NotifyStateCallBack(client, kClientVideoUnmute);
}

void OVConferenceSignalChannel::HandleKickMemberMessage(const json& /*body*/, OVFeedClient& client) {
  // Only a kick of the user counts, and only while the meeting is not already being left. A kick
  // of someone else changes nothing here.
  if (!client.local || service_.IsLeaving()) return;
  transport_.Stop();
  service_.HangUpWithReason(kLeaveHungUp);
}

void OVConferenceSignalChannel::HandleAddmemberMessage(const json& body) {
  const auto lists = ReadMemberLists(body);
  if (!lists) return;
  for (const auto& member : lists->members) service_.AddParticipant(member);
  for (const auto& room : lists->rooms) {
    // Members go first, so a room that is also listed as a member already has its client and is
    // skipped.
    if (!service_.IsClientExist(room.memberUUID)) service_.AddParticipant(room);
  }
}

void OVConferenceSignalChannel::HandleDelmemberMessage(const json& body) {
  const auto lists = ReadMemberLists(body);
  if (!lists) return;
  for (const auto* list : {&lists->members, &lists->rooms}) {
    for (const auto& participant : *list) {
      // Each key is looked up just before its removal, so one without a client is passed over.
      if (OVFeedClient* const client = service_.GetClientWithUUID(participant.memberUUID))
        service_.RemoveClient(client);
    }
  }
}

// Serves both the notification and the answer to a member list request. The join stage ends only
// once the lists have been read; a malformed body leaves it open.
void OVConferenceSignalChannel::HandleWssConnectMessage(const json& body) {
  const auto lists = ReadMemberLists(body);
  if (!lists) return;
  EndJoinStage(PROGRESS_MEMBER_LIST, true);
  for (const auto& room : lists->rooms) service_.AddParticipant(room);
  for (const auto& member : lists->members) service_.AddParticipant(member);
  // Comes after the participants have been added, so that the service finds them. It runs for each
  // valid list, not just for the first.
  service_.HandleEnterMeeting();
}

void OVConferenceSignalChannel::HandleDelConferenceMessage() { service_.HangUpWithReason(kLeaveHungUp); }

// With a desk and a mobile telephone both in the meeting, the microphone would only echo them.
void OVConferenceSignalChannel::CheckExtensionAndCellphoneOnlineStatus() {
  OVFeedClient* const own = service_.OwnClient();
  if (own && own->isExtensionAndCellphoneOnline()) own->muteAudio(true, false);
}

void OVConferenceSignalChannel::NotifyStateCallBack(OVFeedClient& client, OVClientStateEvent event) {
  // The map carries a bare pointer, so a receiver must not use it beyond the client's life.
  if (state_callback_) state_callback_(client_mirel::MakeVariantMap({{"client", &client}, {"event", event}}));
}
