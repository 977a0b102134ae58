/*
 * Joins a room on the media server, publishes, and keeps the engine and the signalling in step.
 * Engine callbacks turn offers and candidates into requests on the socket, while HandleMessage
 * feeds answers back to the engine and subscribes to streams that the server announces. Callbacks,
 * socket messages and the test's own calls may come on different threads, so the offer, tracks and
 * views are shared under mutex_.
 */
#include "support/client.h"

#include "base/strings.h"

namespace taurel_testing {
namespace {

using nlohmann::json;
using test_support::WaitUntil;

// Edits the engine's offer before it is applied and sent: limits Opus, names the stream and adds a
// small simulcast layer. The offer must hold "m=audio", as insert throws on the npos of a failed
// search.
std::string Rewrite(std::string sdp, const std::string& id) {
  sdp = base::ReplaceAll(sdp, "minptime=10;useinbandfec=1",
                         "maxaveragebitrate=16000;maxplaybackrate=16000;minptime=10;useinbandfec=1;usedtx=1");
  std::string tags = "a=pelmor: main " + id + "\r\n";
  if (sdp.find("screen_share") != std::string::npos) tags += "a=pelmor: screen share\r\n";
  sdp.insert(sdp.find("m=audio"), tags);

  const std::string group = "a=ssrc-group:FID ";
  const auto position = sdp.find(group);
  // With "FID 1234567890 2345678901" the lines added are "SIM 11 1234567890" and "FID 11 12", so
  // 11 is the small layer and 12 its retransmissions. Ten characters are copied, so the first SSRC
  // must have ten digits. An offer that already has a SIM group is left alone.
  if (position != std::string::npos && sdp.find("SIM") == std::string::npos) {
    const std::string msid = " msid:" + id + " video_" + id + "\r\n";
    sdp.insert(position, "a=ssrc-group:SIM 11 " + sdp.substr(position + group.size(), 10) + "\r\n" + group +
                             "11 12\r\na=ssrc:11" + msid + "a=ssrc:12" + msid);
  }
  return sdp + "a=x-disable-avSync\r\n";
}

}  // namespace

// The members read options_, not the parameter, which has been moved from by then; this relies on
// options_ being declared first.
Client::Client(Stage& stage, const json& server, const Person& person, ClientOptions options)
    : options_(std::move(options)),
      id_(options_.id.empty() ? person.name : options_.id),
      speaker_file_(stage.SpeakerFile(person)),
      socket_(server.at("url"), server.at("ca_file"),
              [this](const std::string& text) { HandleMessage(json::parse(text)); }),
      owned_connection_(stage.factory().CreatePeerConnection(options_.ice_servers.data(),
                                                             static_cast<int>(options_.ice_servers.size()),
                                                             this, nullptr, options_.rgba)),
      connection_(owned_connection_.get()) {
  Request("register", {{"memberUuid", id_}});
  Request("create", {{"room", 1}, {"participant", id_}, {"display", id_}, {"recvVideoDefault", false}});
  Publish(person);
}

Client::~Client() {
  // Stopping the socket first ends HandleMessage, which uses the connection. The connection then
  // goes while the other members still exist, since its callbacks reach them until it is gone.
  socket_.Stop();
  owned_connection_.reset();
}

void Client::Publish(const Person& person) {
  // The channel must come before the stream, because OnRenegotiationNeeded passes over the first
  // notice and makes an offer from the second on.
  connection_->CreateDataChannel("chat");
  stream_ = connection_->CreateLocalStream(id_.c_str());
  if (options_.receive) connection_->StartAudioOutputDevice(person.name);
  if (options_.send_audio) {
    connection_->StartAudioInputDevice(person.name);
    microphone_ = connection_->CreateAudioTrack("voice", {});
    connection_->AddAudioTrack(stream_, microphone_);
  }
  if (options_.send_video) {
    const char* device = options_.camera.empty() ? person.name : options_.camera.c_str();
    camera_ = connection_->CreateVideoTrack("camera", device, 1280, 720, 20, 0, 0);
    connection_->AddVideoTrack(stream_, camera_);
  }
  connection_->AddStream(stream_);
}

taurel::TrackHandle Client::RemoteTrack(const std::string& stream_id) {
  std::lock_guard lock(mutex_);
  // An unknown stream gives a null handle.
  return tracks_[stream_id];
}

PatternWatcher& Client::View(const std::string& stream_id) {
  std::lock_guard lock(mutex_);
  // The reference stays valid after the lock is released, as a map does not move its elements. A
  // view may be asked for before its track arrives.
  return views_[stream_id];
}

bool Client::Sees(const std::string& stream_id, std::uint32_t color) {
  PatternWatcher& view = View(stream_id);
  // Pictures from before the call must not count.
  view.Clear();
  return WaitUntil([&] { return view.SeesMoving(color); });
}

bool Client::SeesAndHears(const Person& other) {
  return Sees(other.name, other.color) && WaitUntil([&] { return HearsTone(speaker_file_, other.tone_hz); });
}

long Client::Stat(const std::string& track_id_or_type, const std::string& name) {
  const std::string value = Stats(*connection_, track_id_or_type)[name];
  // "320" gives 320; a name that is not in the report gives an empty string and so -1.
  return value.empty() ? -1 : std::stol(value);
}

void Client::Request(const std::string& type, json body) {
  socket_.Send(json{{"topic", type == "register" ? "ws_meeting" : "media"},
                    {"messageType", type},
                    {"requestId", std::to_string(++request_count_)},
                    {"body", std::move(body)}}
                   .dump());
}

void Client::SendText(const std::string& text) {
  connection_->SendDataChannelMessage(text.data(), static_cast<int>(text.size()));
}

void Client::AskForMainLayer(const std::string& stream_id) {
  SendText(json{{"type", "signal"}, {"content", {{"cmd", "hd_video"}, {"feed_id", stream_id}}}}.dump());
}

void Client::OnRenegotiationNeeded(taurel::SignalingState state) {
  Recorder::OnRenegotiationNeeded(state);
  // The first one is for the data channel, with nothing published yet.
  if (published_.exchange(true)) connection_->CreateOffer({1, 1});
}

void Client::OnGetLocalDescriptionSuccess(const char* sdp, void*) {
  Recorder::OnGetLocalDescriptionSuccess(sdp, nullptr);
  std::unique_lock lock(mutex_);
  const bool first = offer_.empty();
  offer_ = Rewrite(sdp, id_);
  // SendOffer locks the same mutex, which is not recursive.
  lock.unlock();
  SendOffer(first ? "invite" : "modify", json::object());
}

// Applies the latest offer again even for "subscribe" and "unsubscribe", which make no new one.
// The request leaves from the completion callback, hence the captured copies, and Request takes no
// lock, so it can run while mutex_ is held.
void Client::SendOffer(const std::string& type, json body) {
  std::lock_guard lock(mutex_);
  body["jsep"] = {{"type", "offer"}, {"sdp", offer_}};
  connection_->SetLocalDescription(offer_, taurel::kSdpOffer,
                                   [this, type, body](bool) { Request(type, body); });
}

void Client::OnIceCandidate(const char* candidate, const char* mid, int index, int rtt_ms,
                            taurel::NetworkType network) {
  Recorder::OnIceCandidate(candidate, mid, index, rtt_ms, network);
  Request("info", {{"type", "candidate"}, {"candidate", {{"candidate", candidate}}}});
}

void Client::OnAddRemoteVideoTrack(taurel::TrackHandle track, const char* stream_id, void*) {
  // View takes the lock itself, so this stays outside the block below. The "track" line is
  // recorded last, so a test that has waited for it finds the handle in RemoteTrack.
  Watch(*connection_, track, View(stream_id));
  {
    std::lock_guard lock(mutex_);
    tracks_[stream_id] = track;
  }
  Request("modify", {{"stream", stream_id}, {"video", true}});
  Recorder::OnAddRemoteVideoTrack(track, stream_id, nullptr);
}

void Client::OnReceivedMsgFromRemoteDataChannel(const char* data, int size) {
  const json content = json::parse(data, data + size).at("content");
  if (content.contains("cmd") && content["cmd"] == "sub_video") {
    connection_->VideoStreamAction(taurel::kVideoScreen, 0, content.at("screen"));
    connection_->VideoStreamAction(taurel::kVideoCamera, taurel::kLayerSmall, content.at("small"));
    connection_->VideoStreamAction(taurel::kVideoCamera, taurel::kLayerMain, content.at("main"));
  }
  // Recorded after the layers are switched, so whoever waits for this text can rely on the switch
  // having been asked for.
  Recorder::OnReceivedMsgFromRemoteDataChannel(data, size);
}

void Client::HandleMessage(const json& message) {
  const json& body = message.at("body");
  if (body.contains("jsep")) {
    const std::string answer = body["jsep"].at("sdp");
    connection_->SetRemoteDescription(options_.edit_answer ? options_.edit_answer(answer) : answer,
                                      taurel::kSdpAnswer);
  }
  // Replies to the client's own requests matter only for their answer; streams are taken from the
  // server's announcements.
  if (message.contains("response") || !options_.receive) return;
  if (body.contains("streams")) {
    json ids;
    for (const json& stream : body["streams"]) ids.push_back(stream.at("id"));
    SendOffer("subscribe", {{"streams", ids}});
  }
  if (body.value("type", "") == "removeStream")
    SendOffer("unsubscribe", {{"streams", json::array({body.at("stream")})}});
}

}  // namespace taurel_testing
