/*
 * Passes the user's video, chat, speaker and call settings on to the present connection. Work that
 * is posted for a client carries its key and looks the stream up again when it runs, so a client
 * that has gone by then gives a null stream and not a dangling pointer. While connection_ is null,
 * requests to it are dropped, not kept for later.
 */
#include <glog/logging.h>

#include "ConferenceManager/conference_service.h"
#include "MeetingHttp/rlx_logger.h"
#include "Utils/json_values.h"
#include "rtcsdk/media_connection.h"

namespace {

constexpr int kEngineCallMemberVariable = 2;

// Queued work goes by key: the caller may pass a client of its own, and delete it.
OVFeedClient::StreamPtr StreamOf(const OVConferenceService& service, const std::string& key) {
  const OVFeedClient* const client = service.GetClientWithUUID(key);
  return client ? client->GetMediaStream() : nullptr;
}

}  // namespace

void OVConferenceService::EnableHDVideo(OVFeedClient* client) {
  if (!client) return;
  Post([this, key = client->key] {
    // Needs no connection, so the stream resumes even when the request below cannot be made.
    if (const auto stream = StreamOf(*this, key)) stream->VideoResume();
    if (!connection_) return;
    connection_->enableHDVideo(key);
    monitor::Event({{"value", "enableVideo"}});
  });
}

void OVConferenceService::StreamVideo(OVFeedClient* client, bool on) {
  if (!client || client->local) return;
  LOG(INFO) << "receive video by client true. display:" << client->ClientDispaly() << "," << on;
  if (client->hasRTCMedia()) {
    // Outlasts this call: HandleSubscribe and ShowHeldBackShares read it to decide whether to ask
    // for the video of a stream they take in.
    client->streamVideo = on;
    Post([this, key = client->key, on] {
      const auto stream = StreamOf(*this, key);
      if (stream && connection_) connection_->streamEnableVideo(stream.get(), on);
    });
  }
  monitor::Event({{"value", on ? "enableVideo" : "disableVideo"}, {"remoteStreamId", client->key}});
}

void OVConferenceService::SendChatMessage(const char* text) {
  if (!text) return;
  // Copied into a string of its own, since the caller's buffer may be gone when the work runs. The
  // text "hi" is sent as type chatMsg, with a content of the own key as source and "hi" as text.
  Post([this, text = std::string(text)] {
    if (!connection_ || !own_client_) return;
    connection_->sendData(json_values::Dump(
        {{"type", "chatMsg"}, {"content", {{"source", OwnClient()->key}, {"text", text}}}}));
  });
}

void OVConferenceService::PublishSelfRenderStream(OVFeedClient* client) {
  Run([&] {
    if (client && client->GetMediaStream() && connection_)
      connection_->publishStream(client->GetMediaStream().get());
  });
}

void OVConferenceService::unPublishSelfRenderStream(OVFeedClient* client) {
  Run([&] {
    if (client && connection_) connection_->unPublishStream(client->GetMediaStream().get());
  });
}

void OVConferenceService::MuteSpearker(bool mute) {
  Post([this, mute] {
    if (connection_) connection_->muteSpeaker(mute);
  });
}

void OVConferenceService::NotifyCallMemberToWebrtc(bool calling) {
  Post([this, calling] {
    // Not calling is sent as -1, not as 0.
    if (connection_) connection_->SetConfigIntVar(kEngineCallMemberVariable, calling ? 1 : -1);
  });
}

void OVConferenceService::UpLoadWebrtcLogToRlx(const std::string& text) {
  monitor::Event({{"value", "webrtcLog"}, {"webrtcLog", text}});
}
