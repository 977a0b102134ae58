#include <string>

#include <nlohmann/json.hpp>

#include "rtcsdk/media_connection.h"
#include "rtcsdk/media_provider.h"

using namespace OVRTCMediaSdk;

OVRTCMediaConnection* Join(const std::string& url, const std::string& room, const std::string& me,
                           const std::string& token, const nlohmann::json& ice_servers,
                           OVRTCMediaConnectionEventCallback& listener) {
  OVRTCMediaProvider::getInstance()->createPeerFactory("");
  const nlohmann::json params = {
      {"rtcWsRegInfo",
       {{"rtcserverWsUrl", url},
        {"regInfo", {{"appointmentId", room}, {"memberUuid", me}, {"token", token}}}}},
      {"bizInfo",
       {{"traceId", "trace"},
        {"room", room},
        {"participant", me},
        {"display", me},
        {"gzipSdp", true},
        {"recvVideoDefault", false}}},
      {"iceServices", ice_servers}};
  auto* connection =
      new OVRTCMediaConnection(params, kConnectionModeCreate, true, /*simulcast=*/true, nullptr,
                               /*rgba=*/true);
  connection->connect(&listener);
  return connection;
}

// In listener.OnConnectState(event, data), data being what connection_events.h gives for the event:
//   kRTCEventConnected:
//     camera.initStream(nullptr, {{"id", me}, {"local", true}, {"mtype", "main"}, {"audio", true},
//                                 {"video", true}});
//     connection->publishStream(&camera);
//   kRTCEventStreamAdded:
//     connection->subscribeStream(nlohmann::json::parse(ids));
//   kRTCEventStreamSubscribed:
//     stream->PlayWithView(&view, false);
//     connection->streamEnableVideo(stream, true);
//   kRTCEventStreamRemoved:
//     connection->unsubscribeStream(stream->getStreamId());

void Leave(OVRTCMediaConnection* connection) {
  connection->hangUp();
  connection->disconnect();
  connection->disConnectCurVideo();
  delete connection;
  OVRTCMediaProvider::getInstance()->releasePeerFactory();
}
