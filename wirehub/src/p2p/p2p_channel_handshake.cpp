#include "p2p/p2p_channel_handshake.h"

#include <utility>

#include "p2p/net/timer.h"

namespace ipc_p2p::biz {

P2PChannelHandshake::P2PChannelHandshake(P2PPort* port, int connection_id)
    : port_(port), connection_id_(connection_id) {
  port_->connection_manager()->ResetConnectionDelegate(connection_id_, this);
}

void P2PChannelHandshake::set_callback(ResponseFunction on_response, SuccessFunction on_success,
                                       FailureFunction on_failure) {
  on_response_ = std::move(on_response);
  on_success_ = std::move(on_success);
  on_failure_ = std::move(on_failure);
}

void P2PChannelHandshake::Stop() {
  const Status last = std::exchange(status_, kStopped);
  if (last == kStopped) return;
  const auto self = shared_from_this();
  net::StopAndReset(timer_);
  if (last > kSucceeded) {
    port_->CloseConnectionAndResetDelegate(connection_id_);
  } else if (last < kSucceeded) {
    port_->connection_manager()->ResetConnectionDelegate(connection_id_, nullptr);
  }
  set_callback(nullptr, nullptr, nullptr);
}

bool P2PChannelHandshake::Send(int packet_type, const HandshankeAuth& auth) {
  const auto frame = idl::MakeHandshakePacket(packet_type, auth).DumpAsBuffer();
  if (port_->connection_manager()->Send(connection_id_, frame) == net::SendResult::kQueued) return true;
  Fail(kFailed, kErrorBadHandshake);
  return false;
}

void P2PChannelHandshake::Await(int packet_type, const P2PChannelOption& option) {
  if (IsDecided()) return;
  awaited_type_ = packet_type;
  status_ = packet_type == idl::kPacketConfirm ? kWaitingForConfirm : kWaitingForPeer;
  net::ConnectionManager* const manager = port_->connection_manager();
  timer_ = manager->loop().StartTimeout(
      option.handshake_timeout_ms,
      [self = shared_from_this()](net::Timer*) { self->Fail(kTimedOut, kErrorTimeout); });
  // Has the bytes that came before the start delivered again.
  manager->ResetConnectionDelegate(connection_id_, this);
}

void P2PChannelHandshake::OnConnectionRead(net::ConnectionManager*, int, base::Buffer* buffer) {
  if (status_ == kBuilt || IsDecided()) return;
  const idl::FrameView frame = idl::PeekFrame(buffer->Readable(), idl::kMaxHandshakeBytes);
  if (frame.status == idl::FrameView::Status::kIncomplete) return;
  if (frame.status == idl::FrameView::Status::kBad || frame.type != awaited_type_) {
    return Fail(kFailed, kErrorBadHandshake);
  }
  buffer->Consume(frame.size);

  HandshankeAuth peer;
  switch (idl::ParseHandshakePacket(frame.type, std::string(frame.body), &peer)) {
    case idl::HandshakeParse::kOk:
      return Judge(peer);
    case idl::HandshakeParse::kMalformed:
      return Fail(kFailed, kErrorBadHandshake);
    case idl::HandshakeParse::kWrongContent:
      return Fail(kFailed, kErrorRefused);
  }
}

void P2PChannelHandshake::Judge(const HandshankeAuth& peer) {
  const auto self = shared_from_this();
  bool accepted = false;
  if (const auto on_response = on_response_) on_response(connection_id_, peer, &accepted);
  if (IsDecided()) return;
  if (!accepted) return Fail(kFailed, kErrorRefused);
  if (!OnAccepted()) return;

  status_ = kSucceeded;
  net::StopAndReset(timer_);
  if (const auto on_success = on_success_) on_success(connection_id_);
}

void P2PChannelHandshake::Fail(Status status, int error_code) {
  if (IsDecided()) return;
  const auto self = shared_from_this();
  status_ = status;
  net::StopAndReset(timer_);
  if (const auto on_failure = on_failure_) on_failure(connection_id_, error_code);
}

void P2PChannelHandshake::OnConnectionDisconnected(net::ConnectionManager*, int) {
  Fail(kFailed, kErrorBadHandshake);
}

void P2PChannelHandshake::OnOnConnectionClosed(net::ConnectionManager*, int) {
  Fail(kFailed, kErrorBadHandshake);
}

P2POfferChannelHandleshake::P2POfferChannelHandleshake(P2PPort* port, int connection_id,
                                                       const idl::P2POffer& offer, bool is_offer,
                                                       const std::shared_ptr<P2PCryptoContext>& context,
                                                       const InfoMap& extra_info)
    : P2PChannelHandshake(port, connection_id),
      hello_{offer.session_id, is_offer, context->GetEncryptContext(), extra_info} {}

void P2POfferChannelHandleshake::Start(const P2PChannelOption& option) {
  if (Send(idl::kPacketHello, hello_)) Await(idl::kPacketReply, option);
}

bool P2POfferChannelHandleshake::OnAccepted() {
  // Queued before the success is reported, so that no request can overtake it.
  return !hello_.from_offer || Send(idl::kPacketConfirm, {hello_.session_id, true, {}, {}});
}

void P2PAnswerChannelHandshake::Start(const P2PChannelOption& option) {
  if (!Send(idl::kPacketReply, reply_)) return;
  if (reply_.from_offer) {
    Await(idl::kPacketConfirm, option);
  } else {
    Judge(reply_);
  }
}

}  // namespace ipc_p2p::biz
