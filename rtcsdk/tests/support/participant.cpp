#include "support/participant.h"

#include "rtcsdk/media_provider.h"

namespace rtcsdk_test {

using namespace OVRTCMediaSdk;
using nlohmann::json;

Participant::Participant(Options options) : options_(std::move(options)) {
  OVRTCMediaProvider::getInstance()->createPeerFactory("");
  const json reg_info = {{"appointmentId", "room"}, {"memberUuid", options_.id}, {"token", "top-secret"}};
  const json biz_info = {{"traceId", "trace"},     {"room", "room"},  {"participant", options_.id},
                         {"display", options_.id}, {"gzipSdp", true}, {"recvVideoDefault", false}};
  const json params = {{"rtcWsRegInfo", {{"rtcserverWsUrl", options_.url}, {"regInfo", reg_info}}},
                       {"bizInfo", biz_info},
                       {"iceServices", options_.ice_servers}};
  events.reaction = [this](EventLog::Code event, const std::string& text) { React(event, text); };
  connection = new OVRTCMediaConnection(params, kConnectionModeCreate, true, true, nullptr, options_.rgba);
  connection->connect(&events);
}

Participant::~Participant() {
  Leave();
  OVRTCMediaProvider::getInstance()->releasePeerFactory();
}

void Participant::Leave() {
  if (!connection) return;
  connection->hangUp();
  connection->disconnect();
  connection->disConnectCurVideo();
  delete connection;
  connection = nullptr;
}

void Participant::Share() {
  screen_ = std::make_unique<OVRTCMediaStream>();
  screen_->initStream(
      nullptr, {{"local", true}, {"screen", true}, {"mtype", "screen"}, {"windowId", 0}, {"isScreen", true}});
  connection->publishStream(screen_.get());
}

void Participant::StopSharing() {
  connection->stopScreenShare(screen_.get());
  connection->unPublishStream(screen_.get());
  screen_.reset();
}

PictureView& Participant::ViewOf(const std::string& stream_id) {
  const std::lock_guard lock(views_mutex_);
  return views_[stream_id];
}

void Participant::React(EventLog::Code event, const std::string& text) {
  if (event == kRTCEventConnected) {
    connection->createDataChannel("PelmorDataChannel");
    camera.initStream(nullptr, {{"id", options_.id},
                                {"local", true},
                                {"mtype", "main"},
                                {"audio", true},
                                {"video", options_.video}});
    connection->publishStream(&camera);
  } else if (event == kRTCEventStreamAdded) {
    connection->subscribeStream(json::parse(text));
  } else if (event == kRTCEventStreamSubscribed) {
    events.Stream(text)->PlayWithView(&ViewOf(text), false);
    connection->streamEnableVideo(events.Stream(text), true);
  } else if (event == kRTCEventStreamRemoved) {
    connection->unsubscribeStream(text);
  } else if (event == kRTCEventDataChannelMessage) {
    const json content = json::parse(text)["content"];
    if (content.value("cmd", "") == "sub_video") {
      connection->VideoStreamAction(content["main"], content["small"], true, content["screen"]);
    }
  }
  if (options_.on_event) options_.on_event(event);
}

}  // namespace rtcsdk_test
