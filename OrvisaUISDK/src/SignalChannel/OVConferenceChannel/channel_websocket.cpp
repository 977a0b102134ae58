/*
 * Carries JSON messages between the signalling channel and the websocket client, logging them on
 * the way. The stopped_ flag gates connecting and both callbacks but not sending, so a last
 * message can still go out after Stop.
 */
#include "SignalChannel/OVConferenceChannel/channel_websocket.h"

#include <glog/logging.h>

#include "Utils/json_values.h"

OVConferenceChannelWebsocket::OVConferenceChannelWebsocket(std::string url,
                                                           OVConferenceChannelCallback& callback)
    : url_(std::move(url)), callback_(callback), client_(this, "_meetingcontrol_channel_", "") {}

void OVConferenceChannelWebsocket::Connection() {
  LOG(INFO) << "connecting orvisa conference";
  if (!stopped_) client_.Connect(url_);
}

void OVConferenceChannelWebsocket::DisConnection() {
  LOG(INFO) << "websocket disconnect by user";
  // Stopping first keeps the state change caused by the closing itself from reaching the callback.
  Stop();
  client_.DisConnect();
}

void OVConferenceChannelWebsocket::Send(const nlohmann::json& message) {
  // The log gets the masked dump, the wire the full one; the two must not be swapped.
  LOG(INFO) << "send to orvisa:" << json_values::DumpForLog(message);
  client_.Send(json_values::Dump(message));
}

void OVConferenceChannelWebsocket::SetState(OVRTCMediaSdk::OVRTCMediaTransportState state) {
  if (stopped_) return;
  LOG(INFO) << "websocket to orvsa state:" << state;
  callback_.OnConnectState(state);
}

void OVConferenceChannelWebsocket::ReceiveMessage(std::string text) {
  if (stopped_) return;
  nlohmann::json message = json_values::Parse(text);
  if (!message.is_object()) {
    // Its secrets could not be found and masked.
    LOG(WARNING) << "receive orvisa message: dropped " << text.size() << " bytes that are no JSON object";
    return;
  }
  // Logged before the move, which leaves message without its content.
  LOG(INFO) << "receive orvisa message:" << json_values::DumpForLog(message);
  callback_.OnReceiveAppMessage(std::move(message));
}
