/*
 * Carries JSON messages over the peer connection's data channel. Incoming text is parsed and
 * filtered; commands of type "signal" are acknowledged and checked against the highest sequence
 * number seen, then passed to the user like chat messages.
 */
#include <glog/logging.h>

#include "Connection/connection_state.h"
#include "rtcsdk/logger.h"

namespace OVRTCMediaSdk {
namespace {

std::string SignalMessage(Json content) {
  return Dump({{"type", "signal"}, {"content", std::move(content)}});
}

}  // namespace

int OVRTCMediaConnection::createDataChannel(std::string label) {
  if (state_->has_peer) Provider().createLocDataChannel(label.c_str());
  return kEngineFailure;
}

int OVRTCMediaConnection::sendData(std::string text) {
  LOG(INFO) << "send data from datachannel,msg:" << MaskSecrets(text);
  return Provider().sendMsgWithDataChannel(text.data(), text.size());
}

void OVRTCMediaConnection::enableHDVideo(const std::string& feed_id) {
  if (!state_->hung_up) sendData(SignalMessage({{"cmd", "hd_video"}, {"feed_id", feed_id}}));
}

void OVRTCMediaConnection::SendResponseMessageForRequest(const Json& content) {
  // Echoes "cmd" and "seq" so that the sender can match the reply; "response" keeps the two sides
  // from acknowledging acknowledgements.
  sendData(
      SignalMessage({{"cmd", Member(content, "cmd")}, {"seq", Member(content, "seq")}, {"response", true}}));
}

void OVRTCMediaConnection::OnReceivedMsgFromRemoteDataChannel(const char* data, int length) {
  // A negative length would turn into a huge size in the string_view.
  if (!data || length < 0) return;
  const std::string_view text(data, length);
  LOG(INFO) << "ReceiveMsgFromRemoteDataChannel," << MaskSecrets(text);
  const std::optional<Json> message = ParseJson(text);
  if (!message) return LogDroppedMessage("not JSON");
  if (!message->contains("content")) return;

  const Json& type = Member(*message, "type");
  if (type == "signal") {
    const Json& content = Member(*message, "content");
    const int sequence = IntMember(content, "seq").value_or(0);
    // With 4 as the highest number so far, 5 passes, while a repeated 5 or a late 3 is dropped. A
    // missing "seq" counts as 0 and is dropped too, since the highest starts at 0.
    if (Member(content, "response") == true || sequence <= state_->highest_signal_sequence) return;
    state_->highest_signal_sequence = sequence;
    // Sent before the event, whose callback may delete the connection.
    SendResponseMessageForRequest(content);
  } else if (type != "chatMsg") {
    return;
  }
  state_->RaiseText(kRTCEventDataChannelMessage, *message);
}

void OVRTCMediaConnection::OnDataChannelStateChange(taurel::DataChannelState state) {
  // A channel that closes along with its peer connection is an ordinary end and raises no error.
  if (state != taurel::kDataChannelClosed || State::SignalingState() == taurel::kSignalingClosed) return;
  state_->RaiseText(kRTCEventDataChannelClosed, {{"errCode", "301"}, {"errorMsg", "DataChannelCloseError"}});
}

void OVRTCMediaConnection::OnRemoteDataChannelCreated() { LOG(INFO) << "onRemoteDataChannelCreated"; }

}  // namespace OVRTCMediaSdk
