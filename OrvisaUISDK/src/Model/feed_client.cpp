/*
 * Keeps one feed's server record, names, media stream and views consistent between threads. Two
 * mutexes split the state: record_mutex_ covers the record and the names, stream_mutex_ the stream
 * and the views that show it. No method here holds both, and neither can be locked twice by one
 * thread, so code holding one must not call a method that takes it. Mutes and views are remembered
 * while there is no stream and applied when SetMediaStream brings one. Requests to the meeting
 * server leave through Request, after the locks are released.
 */
#include "Model/feed_client.h"

#include <glog/logging.h>

#include <algorithm>
#include <iterator>

#include "MeetingHttp/rlx_logger.h"
#include "OrvisaUISDK/global_data.h"
#include "Utils/sdk_constants.h"
#include "rtcsdk/media_stream.h"

namespace {

// A field's position here is its bit in host_names_, and TakeServerRecord walks the same table. A
// name added to OVParticipantNames needs a row too, or the server's next record would overwrite
// the host's text. The one-byte mask has room for eight rows.
constexpr OVFeedClient::NameField kNameFields[] = {
    &OVParticipantNames::displayName,     &OVParticipantNames::translationName,
    &OVParticipantNames::memberInfo,      &OVParticipantNames::alternativeInfo,
    &OVParticipantNames::translationInfo, &OVParticipantNames::fallbackInfo,
};

// Turns the table position into a mask: memberInfo is at index 2, so its bit is 1 << 2 = 4.
uint8_t BitOf(OVFeedClient::NameField field) {
  const auto found = std::find(std::begin(kNameFields), std::end(kNameFields), field);
  return static_cast<uint8_t>(1u << (found - std::begin(kNameFields)));
}

}  // namespace

// The views registered here may outlive the client, so they are detached from the stream before it
// is released.
OVFeedClient::~OVFeedClient() { DestoryMediaStream(); }

// Resets only the atomic status fields. The record, the host's names, the stream and the views
// stay, and a stream already held is not told of the cleared mutes. The fields are stored one
// after another, so another thread may see some old and some new values.
void OVFeedClient::ResetStatus() {
  for (auto* flag : {&local, &isHost, &floorChange, &locked, &streamVideo, &audioMuted, &videoMuted, &noTalk,
                     &needApplyTalk}) {
    *flag = false;
  }
  // These three start out true, which is why they are not in the loop above.
  for (auto* flag : {&allowCallOthers, &b_close_stream_, &networkVideo}) *flag = true;
  shareClient = nullptr;
  netGrade = kBestNetGrade;
  netWeak = kNetNormal;
  pinState = kPinNone;
  inputLevel = 0;
  lastPacketsSent = 0;
}

OVParticipant OVFeedClient::participant() const {
  const std::lock_guard lock(record_mutex_);
  return participant_;
}

OVCallState OVFeedClient::callState() const {
  const std::lock_guard lock(record_mutex_);
  return participant_.callState;
}

void OVFeedClient::UpdateParticipant(const std::function<void(OVParticipant&)>& change) {
  const std::lock_guard lock(record_mutex_);
  change(participant_);
}

void OVFeedClient::SetHostNames(std::initializer_list<std::pair<NameField, std::string>> names) {
  const std::lock_guard lock(record_mutex_);
  // An empty text clears the field at once and drops its bit, so the next server record fills it
  // again. For displayName, bit 0, "Ann" turns a mask of 4 into 5, and a later "" turns it back
  // into 4.
  for (const auto& [field, text] : names) {
    participant_.*field = text;
    host_names_ =
        static_cast<uint8_t>(text.empty() ? host_names_ & ~BitOf(field) : host_names_ | BitOf(field));
  }
}

// Builds the new record aside: the host's names are moved over from the old record, which may be
// emptied because it is replaced right after. Everything else comes from the server, so a record
// without a call state resets those numbers to -1.
void OVFeedClient::TakeServerRecord(const OVParticipant& record) {
  const std::lock_guard lock(record_mutex_);
  OVParticipant taken = record;
  for (const NameField field : kNameFields) {
    if (host_names_ & BitOf(field)) taken.*field = std::move(participant_.*field);
  }
  participant_ = std::move(taken);
}

std::string OVFeedClient::name() const {
  const std::lock_guard lock(record_mutex_);
  return name_;
}

void OVFeedClient::SetName(std::string name) {
  const std::lock_guard lock(record_mutex_);
  name_ = std::move(name);
}

std::string OVFeedClient::kind() const {
  const std::lock_guard lock(record_mutex_);
  return kind_;
}

void OVFeedClient::SetKind(std::string kind) {
  const std::lock_guard lock(record_mutex_);
  kind_ = std::move(kind);
}

void OVFeedClient::SetEmployeeId(std::string employeeId) {
  const std::lock_guard lock(record_mutex_);
  employee_id_ = std::move(employeeId);
}

bool OVFeedClient::isMeetingRoom() const {
  const std::lock_guard lock(record_mutex_);
  return participant_.memberType == OVParticipant::kMemberTypeRoom;
}

bool OVFeedClient::isHardwareRoom() const {
  return isMeetingRoom() && participant().roomType == OVParticipant::kRoomTypeHardware;
}

bool OVFeedClient::isExtensionAndCellphoneOnline() const {
  // One copy serves the three tests, so they all see the same moment.
  const OVCallState state = callState();
  return state.online == 1 && state.extension == 1 && state.cellphone == 1;
}

// An unreported state is -1 and so counts as not ringing.
bool OVFeedClient::isCalling() const { return callState().ringing == 1; }

bool OVFeedClient::isSpeaking() const { return callState().mute == OVCallState::kTalking; }

bool OVFeedClient::isShareScreen() const {
  // The key never changes once the client is shared, so it is read without the lock; only kind_
  // needs it.
  if (key.find(kSharePrefix) != std::string::npos || key.find("content") != std::string::npos) return true;
  const std::lock_guard lock(record_mutex_);
  return kind_ == "screen" || kind_ == "content";
}

// A share counts as online whatever its record says.
bool OVFeedClient::isOnline() const { return isShareScreen() || callState().online == 1; }

std::string OVFeedClient::participantUUID() const {
  // sizeof includes the closing zero, so 7 characters are cut: "screen-abc" gives "abc". The min
  // keeps substr from throwing when a key is shorter than that.
  return isShareScreen() ? key.substr(std::min(key.size(), sizeof kSharePrefix - 1)) : key;
}

std::string OVFeedClient::ClientDispaly() const {
  const std::lock_guard lock(record_mutex_);
  return participant_.displayName.empty() ? name_ : participant_.displayName;
}

std::string OVFeedClient::GetTranslationName() const {
  std::unique_lock lock(record_mutex_);
  if (GlobalData::LANGUAGE == 0 && !participant_.translationName.empty()) return participant_.translationName;
  // ClientDispaly takes the same mutex, so calling it with the lock still held would deadlock.
  lock.unlock();
  return ClientDispaly();
}

std::string OVFeedClient::ClientEmployeeId() const {
  const std::lock_guard lock(record_mutex_);
  return employee_id_.empty() ? participant_.empId : employee_id_;
}

// A remote feed is judged by its mute flag, one's own by whether its stream has audio; without a
// stream the local feed is not enabled.
bool OVFeedClient::isAudioEnabled() const {
  if (!local) return !audioMuted;
  const std::lock_guard lock(stream_mutex_);
  return stream_ && stream_->hasAudio();
}

bool OVFeedClient::isVideoEnabled() const { return local ? hasVideo() : !videoMuted; }

// The question concerns this machine only, so a remote feed answers true. A local feed without a
// service answers false.
bool OVFeedClient::hasLocalAudioDevice() const { return !local || (service && service->IsAudioEnable()); }

bool OVFeedClient::hasLocalVideoDevice() const { return !local || (service && service->IsCameraEnable()); }

bool OVFeedClient::hasRTCMedia() const {
  const std::lock_guard lock(stream_mutex_);
  return stream_ && stream_->hasRtcMedia();
}

bool OVFeedClient::hasVideo() const {
  const std::lock_guard lock(stream_mutex_);
  return stream_ && stream_->hasVideo();
}

std::string OVFeedClient::AudioTrackId() const {
  const std::lock_guard lock(stream_mutex_);
  return stream_ ? stream_->AudioTrackId() : "";
}

std::string OVFeedClient::VideoTrackId() const {
  const std::lock_guard lock(stream_mutex_);
  return stream_ ? stream_->trackId() : "";
}

OVFeedClient::StreamPtr OVFeedClient::GetMediaStream() const {
  const std::lock_guard lock(stream_mutex_);
  return stream_;
}

// The lock is held throughout, so no mute or view change can slip in between the old stream and
// the new one. Setting the stream already held, or null when there is none, does nothing.
void OVFeedClient::SetMediaStream(StreamPtr stream) {
  const std::lock_guard lock(stream_mutex_);
  if (stream == stream_) return;
  if (stream_) {
    for (const auto& [view, flag] : views_) stream_->StopPlayWithView(view);
  }
  // The old stream goes first: all local streams share the one camera track, and its views.
  stream_ = std::move(stream);
  // With null the work ends here, but views_ keeps its entries, so a later stream gets the same
  // views and flags.
  if (!stream_) return;
  if (stream_->isLocalStream() && !stream_->hasScreen()) {
    // In both directions: the user may have clicked while the devices were being opened.
    if (audioMuted || stream_->hasAudio()) stream_->muteAudio(audioMuted);
    // A mute is always passed on, but an unmute only if the stream has that medium. With
    // videoMuted false and no video, for instance, the stream is not called.
    if (videoMuted || stream_->hasVideo()) stream_->muteVideo(videoMuted);
  }
  for (const auto& [view, flag] : views_) stream_->PlayWithView(view, flag);
}

void OVFeedClient::DestoryMediaStream() { SetMediaStream(nullptr); }

// The view is remembered even when there is no stream yet. A second call for the same view
// replaces its flag and passes the new one on.
void OVFeedClient::PlayWithView(OVRTCMediaSdk::OVRTCRenderView* view, bool flag) {
  if (!view) return;
  const std::lock_guard lock(stream_mutex_);
  views_[view] = flag;
  if (stream_) stream_->PlayWithView(view, flag);
}

void OVFeedClient::StopPlayWithView(OVRTCMediaSdk::OVRTCRenderView* view) {
  const std::lock_guard lock(stream_mutex_);
  // erase returns 0 for a view that was not registered, null included, and the stream is then left
  // alone.
  if (views_.erase(view) && stream_) stream_->StopPlayWithView(view);
}

void OVFeedClient::muteAudio(bool mute, bool notify) {
  {
    // The flag and the stream change under one lock, so a stream being installed meanwhile either
    // is muted here or picks up the new flag in SetMediaStream. A remote stream is not touched;
    // only the flag changes.
    const std::lock_guard lock(stream_mutex_);
    audioMuted = mute;
    if (stream_ && stream_->isLocalStream()) stream_->muteAudio(mute);
  }
  // One's own record is updated without waiting for the server: true becomes 1 and false 0, which
  // also replaces kTalking.
  if (local) UpdateParticipant([mute](OVParticipant& record) { record.callState.mute = mute; });
  if (notify) AnnounceMute("mute", mute, mute ? "mute" : "unmute");
}

void OVFeedClient::muteVideo(bool mute, bool notify) {
  {
    const std::lock_guard lock(stream_mutex_);
    videoMuted = mute;
    if (stream_ && stream_->isLocalStream()) stream_->muteVideo(mute);
  }
  if (notify) AnnounceMute("vmute", mute, mute ? "muteVideo" : "unmuteVideo");
}

void OVFeedClient::makeConferenceCall() {
  // The number, the ringing test and the reference below all rest on this one copy, so a record
  // arriving meanwhile cannot change them. The extension wins over the cell phone; without either
  // number, or while ringing already, nothing happens.
  const OVParticipant record = participant();
  const std::string& number = record.extensionPhone.empty() ? record.cellPhone : record.extensionPhone;
  if (record.callState.ringing == 1 || number.empty()) return;
  SetRinging(1);
  monitor::Action({{"value", "callInConference"}, {"callee", ClientDispaly()}, {"calleeNumber", number}});
  LOG(INFO) << "makeConferenceCall" << ClientDispaly();
}

// Stops the ringing locally and asks the server to hang up, whereas hangupMcuConferenceCall sends
// no request from here.
void OVFeedClient::hangupConferenceCall() {
  SetRinging(0);
  monitor::Action({{"value", "hangupInConference"}, {"callee", ClientDispaly()}});
  Request("hangup", {{"type", "Pelmor,FreeSWITCH"}});
  LOG(INFO) << "hangupConferenceCall" << ClientDispaly();
}

void OVFeedClient::hangupMcuConferenceCall() {
  SetRinging(0);
  monitor::Action({{"value", "hangupInConference"}, {"callee", ClientDispaly()}});
  LOG(INFO) << "hangupMcuConferenceCall" << ClientDispaly();
}

void OVFeedClient::robRoom() {
  SetRinging(1);
  monitor::Action({{"value", "robMeetingRoom"}, {"roomName", ClientDispaly()}});
  LOG(INFO) << "robRoom" << ClientDispaly();
}

// isCalling reads this number; it holds until the next call here or until the server's record or
// state replaces it.
void OVFeedClient::SetRinging(int32_t ringing) {
  UpdateParticipant([ringing](OVParticipant& record) { record.callState.ringing = ringing; });
}

void OVFeedClient::AnnounceMute(const char* messageType, bool mute, const char* action) {
  Request(messageType, {{"status", mute}});
  monitor::Action({{"to", ClientDispaly()}, {"value", action}});
}

// The body is taken by value because two members are added to it. It must be a JSON object, and
// without a service the request is dropped silently.
void OVFeedClient::Request(const char* messageType, nlohmann::json body) const {
  if (!service) return;
  body["appointmentId"] = appointmentId;
  body["memberUuid"] = key;
  service->RequestApi(OVSDKApiChannelTopicContronl, messageType, body);
}
