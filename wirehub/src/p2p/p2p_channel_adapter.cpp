#include "p2p/p2p_channel_adapter.h"

#include "p2p/p2p_channel_service.h"

namespace ipc_p2p::biz {

P2PChannelAdapter::P2PChannelAdapter(const std::shared_ptr<P2PChannel>& channel)
    : local_address_(channel->GetLocalAddress()),
      remote_address_(channel->GetRemoteAddress()),
      connection_id_(channel->GetChannelConnectionId()),
      descriptor_(channel->GetChannelDescriptor()),
      offer_(channel->GetOffer()),
      answer_(channel->GetAnswer()),
      is_offer_channel_(channel->IsOfferChannel()),
      channel_(channel) {}

void P2PChannelAdapter::set_delegate(const std::weak_ptr<Delegate>& delegate) {
  const std::lock_guard lock(delegate_mutex_);
  delegate_ = delegate;
}

net::SendResult P2PChannelAdapter::SendPacket(const std::shared_ptr<idl::Packet>& packet) {
  const auto channel = channel_.lock();
  return channel ? channel->SendPacket(packet) : net::SendResult::kRefused;
}

bool P2PChannelAdapter::IsAlive() const {
  const auto channel = channel_.lock();
  return channel && channel->GetChannelStatus() == kChannelConnected;
}

void P2PChannelAdapter::Shutdown() {
  set_delegate({});
  const auto channel = channel_.lock();
  if (channel && IsAlive()) channel->service_->CloseChannel(channel.get());
}

void P2PChannelAdapter::OnChannelClosed(P2PChannel*) {
  const std::lock_guard lock(delegate_mutex_);
  if (const auto delegate = delegate_.lock()) delegate->OnChannelClosed(shared_from_this());
}

void P2PChannelAdapter::OnChannelReadPacket(P2PChannel*, const std::shared_ptr<idl::Packet>& packet) {
  const std::lock_guard lock(delegate_mutex_);
  if (const auto delegate = delegate_.lock()) {
    delegate->OnChannelReadPacket(shared_from_this(), packet);
  }
}

void P2PChannelAdapter::OnChannelPacketSent(P2PChannel*) {
  const std::lock_guard lock(delegate_mutex_);
  if (const auto delegate = delegate_.lock()) delegate->OnChannelPacketSent(shared_from_this());
}

}  // namespace ipc_p2p::biz
