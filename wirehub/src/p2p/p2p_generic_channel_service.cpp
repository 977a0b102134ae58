#include "p2p/p2p_generic_channel_service.h"

#include <utility>

#include "p2p/base/logging.h"
#include "p2p/net/event_loop.h"
#include "p2p/p2p_generic_channel.h"
#include "p2p/p2p_tcp_port.h"

namespace ipc_p2p::biz {
namespace {

constexpr char kLogSource[] = "src/p2p/p2p_generic_channel_service";

std::string Describe(const idl::P2POffer& offer, const idl::P2PBizMeta& meta) {
  return " session_id:" + offer.session_id + " biz_type:" + std::to_string(meta.biz_type) +
         " sender:" + offer.sender + " recipient:" + offer.recipient;
}

std::string Describe(const std::string& session_id, const P2PCandidate& candidate) {
  return " session_id:" + session_id + " candidate_size:" + std::to_string(candidate.addresses.size()) +
         " candidates:" + candidate.Serialize();
}

std::string Describe(const P2PChannel* channel) {
  return " session_id:" + channel->GetChannelSessionId() +
         " IsOfferChannel:" + std::to_string(channel->IsOfferChannel());
}

void StartChannel(const std::shared_ptr<P2PChannel>& channel, const idl::P2POffer& offer,
                  const idl::P2PAnswer& answer) {
  if (!channel) return;
  channel->SetOffer(offer);
  channel->SetAnswer(answer);
  channel->StartPortIfNeed();
}

}  // namespace

P2PGenericChannelService::P2PGenericChannelService(net::EventLoop& loop)
    : loop_(loop), connection_manager_(loop) {}

P2PGenericChannelService::~P2PGenericChannelService() {
  for (const Sessions* sessions : {&answer_channels_, &offer_channels_}) {
    for (const auto& entry : *sessions) {
      entry.second.channel->delegate_ = nullptr;
      entry.second.channel->Shutdown();
    }
  }
  for (const auto& entry : ports_) entry.second->Close();
}

std::shared_ptr<P2PPort> P2PGenericChannelService::get_port(int port_number) {
  auto& port = ports_[port_number];
  if (!port) {
    port = std::make_shared<P2PTcpPort>(connection_manager_);
    port->delegate = this;
  }
  return port;
}

std::string P2PGenericChannelService::make_id(const P2PPort* port) {
  return std::to_string(reinterpret_cast<uintptr_t>(port));
}

std::vector<AnswerObserver> P2PGenericChannelService::TakeAnswerObservers(const P2PPort* port) {
  auto node = answer_observers_.extract(make_id(port));
  return node ? std::move(node.mapped()) : std::vector<AnswerObserver>();
}

P2PGenericChannelService::Sessions& P2PGenericChannelService::SessionsOf(const P2PChannel* channel) {
  return channel->IsOfferChannel() ? offer_channels_ : answer_channels_;
}

P2PGenericChannelService::Session* P2PGenericChannelService::SessionOf(const P2PChannel* channel) {
  Sessions& sessions = SessionsOf(channel);
  const auto entry = sessions.find(channel->GetChannelSessionId());
  return entry != sessions.end() && entry->second.channel.get() == channel ? &entry->second : nullptr;
}

AdapterPtr P2PGenericChannelService::AdapterOf(const P2PChannel* channel) {
  const Session* session = SessionOf(channel);
  return session ? session->adapter : nullptr;
}

std::shared_ptr<P2PChannel> P2PGenericChannelService::FindChannel(const Sessions& sessions,
                                                                  const std::string& session_id) {
  const auto entry = sessions.find(session_id);
  return entry == sessions.end() ? nullptr : entry->second.channel;
}

void P2PGenericChannelService::FileChannel(const std::string& session_id, const P2PChannelOption& option,
                                           bool is_offer) {
  const auto channel =
      std::make_shared<P2PGenericChannel>(session_id, get_port(option.service_on_port), option, is_offer);
  channel->delegate_ = this;
  channel->service_ = this;

  Sessions& sessions = SessionsOf(channel.get());
  // A started channel has connections that point at it.
  const auto replaced = FindChannel(sessions, session_id);
  if (replaced && replaced->GetChannelStatus() >= kChannelPorting) replaced->Shutdown();
  sessions[session_id] = {channel, nullptr};
}

void P2PGenericChannelService::PreparePort(int port_number) {
  loop_.RunInLoop([=] { get_port(port_number)->PrepareCandidate(port_number); });
}

void P2PGenericChannelService::CreateOffer(const std::string& session_id, const std::string& sender,
                                           const std::string& recipient, const idl::P2PBizMeta& biz_meta,
                                           const P2PChannelOption& option,
                                           const OfferCreatedFunction& on_success,
                                           const OfferFailedFunction&) {
  const idl::P2POffer offer{{sender, recipient, session_id, biz_meta, ""}};
  P2P_LOG(Info) << "[p2p_channel_service] CreateOffer" << Describe(offer, biz_meta)
                << " option_server_on_port:" << option.service_on_port;
  FileChannel(session_id, option, true);
  on_success(offer);
}

void P2PGenericChannelService::CreateAnswer(const idl::P2POffer& offer, const idl::P2PBizMeta& biz_meta,
                                            int result_code, int reason_code, const P2PChannelOption& option,
                                            const AnswerBuiltFunction& on_success,
                                            const AnswerFailedFunction& on_failure) {
  P2P_LOG(Info) << "[p2p_channel_service] CreateAnswer" << Describe(offer, biz_meta)
                << " result_code:" << result_code << " reason_code:" << reason_code
                << " option_server_on_port:" << option.service_on_port;
  idl::P2PAnswer answer = idl::AnswerTo(offer, result_code, reason_code);
  answer.biz_meta = biz_meta;
  const auto port = get_port(option.service_on_port);
  answer_observers_[make_id(port.get())].push_back({offer, answer, option, on_success, on_failure});
  port->PrepareCandidate(option.service_on_port);
}

void P2PGenericChannelService::OnPortCandidateReady(P2PPort* port, const P2PCandidate& candidate) {
  const std::string candidates = candidate.Serialize();
  P2P_LOG(Info) << "[p2p_channel_service] OnPortCandidateReady server_port:" << port->GetServicePort()
                << " address:" << candidates;
  for (AnswerObserver& pending : TakeAnswerObservers(port)) {
    pending.answer.candidates = candidates;
    FileChannel(pending.answer.session_id, pending.option, false);
    pending.on_success(pending.answer);
  }
}

void P2PGenericChannelService::OnPortCandidateFailure(P2PPort* port, int error_code) {
  P2P_LOG(Error) << "[p2p_channel_service] OnPortCandidateFailure server_port:" << port->GetServicePort()
                 << " error_code:" << error_code;
  for (const AnswerObserver& pending : TakeAnswerObservers(port)) {
    if (pending.on_failure) pending.on_failure(pending.offer, port->GetServicePort(), error_code);
  }
}

bool P2PGenericChannelService::OnPortConnectionIncoming(P2PPort* port, int connection_id,
                                                        const HandshankeAuth& auth) {
  P2P_LOG(Info) << "[p2p_channel_service] OnPortConnectionIncoming server_port:" << port->GetServicePort()
                << " connection_id:" << connection_id << " auth_session_id:" << auth.session_id
                << " auth_from_offer:" << auth.from_offer;
  const auto channel = FindChannel(auth.from_offer ? answer_channels_ : offer_channels_, auth.session_id);
  return channel && channel->AddPendingConnection(connection_id, auth);
}

void P2PGenericChannelService::OnPortClosed(P2PPort* port) {
  P2P_LOG(Warning) << "[p2p_channel_service] OnPortClosed server_port:" << port->GetServicePort();
}

void P2PGenericChannelService::CreateOfferChannel(const idl::P2POffer& offer, const idl::P2PAnswer& answer) {
  P2P_LOG(Info) << "[p2p_channel_service] CreateOfferChannel" << Describe(offer, offer.biz_meta);
  StartChannel(FindChannel(offer_channels_, offer.session_id), offer, answer);
}

void P2PGenericChannelService::CreateAnswerChannel(const idl::P2POffer& offer, const idl::P2PAnswer& answer) {
  P2P_LOG(Info) << "[p2p_channel_service] CreateAnswerChannel" << Describe(offer, offer.biz_meta);
  StartChannel(FindChannel(answer_channels_, answer.session_id), offer, answer);
}

void P2PGenericChannelService::AddOfferCandidate(const std::string& session_id,
                                                 const P2PCandidate& candidate) {
  P2P_LOG(Info) << "[p2p_channel_service] AddOfferCandidate" << Describe(session_id, candidate);
  if (const auto channel = FindChannel(answer_channels_, session_id)) {
    channel->AddCondidate(candidate);
  }
}

void P2PGenericChannelService::AddAnswerCandidate(const std::string& session_id,
                                                  const P2PCandidate& candidate) {
  P2P_LOG(Info) << "[p2p_channel_service] AddAnswerCandidate" << Describe(session_id, candidate);
  if (const auto channel = FindChannel(offer_channels_, session_id)) {
    channel->AddCondidate(candidate);
  }
}

void P2PGenericChannelService::CloseOfferChannel(const std::string& session_id) {
  P2P_LOG(Info) << "[p2p_channel_service] CloseOfferChannel session_id:" << session_id;
  if (const auto channel = FindChannel(offer_channels_, session_id)) channel->Shutdown();
}

void P2PGenericChannelService::CloseAnswerChannel(const std::string& session_id) {
  P2P_LOG(Info) << "[p2p_channel_service] CloseAnswerChannel session_id:" << session_id;
  if (const auto channel = FindChannel(answer_channels_, session_id)) channel->Shutdown();
}

void P2PGenericChannelService::CloseChannel(P2PChannel* channel) {
  if (!channel) return;
  const std::string session_id = channel->GetChannelSessionId();
  const bool is_offer = channel->IsOfferChannel();
  P2P_LOG(Info) << "[p2p_channel_service] CloseChannel session_id:" << session_id
                << " is_offer_channel:" << is_offer;
  loop_.RunInLoop([=] { is_offer ? CloseOfferChannel(session_id) : CloseAnswerChannel(session_id); });
}

void P2PGenericChannelService::CloseAllChannel() {
  P2P_LOG(Info) << "[p2p_channel_service] CloseAllChannel";
  for (const Sessions* sessions : {&answer_channels_, &offer_channels_}) {
    const Sessions copy = *sessions;
    for (const auto& entry : copy) entry.second.channel->Shutdown();
  }
}

void P2PGenericChannelService::OnChannelConnected(P2PChannel* channel) {
  P2P_LOG(Info) << "[p2p_channel_service] OnChannelConnected" << Describe(channel);
  Session* const session = SessionOf(channel);
  if (!session) return channel->Shutdown();
  const auto adapter = std::make_shared<P2PChannelAdapter>(session->channel);
  session->adapter = adapter;
  if (channel->IsOfferChannel()) {
    delegate->OnCreateOfferChannelSuccess(this, adapter);
  } else {
    delegate->OnCreateAnswerChannelSuccess(this, adapter);
  }
}

void P2PGenericChannelService::OnChannelConnectFailed(P2PChannel* channel, int error_code) {
  P2P_LOG(Info) << "[p2p_channel_service] OnChannelConnectFailed" << Describe(channel)
                << " error_code:" << error_code;
  const auto failed = channel->shared_from_this();
  if (failed->IsOfferChannel()) {
    delegate->OnCreateOfferChannelFailure(this, failed->GetOffer(), error_code);
  } else {
    delegate->OnCreateAnswerChannelFailure(this, failed->GetOffer(), failed->GetAnswer(), error_code);
  }
  // Unfiles it, and ends the dials that would otherwise outlive it.
  failed->Shutdown();
}

void P2PGenericChannelService::OnChannelClosed(P2PChannel* channel) {
  P2P_LOG(Warning) << "[p2p_channel_service] OnChannelClosed" << Describe(channel);
  const Session* const filed = SessionOf(channel);
  if (!filed) return;
  const Session closed = *filed;
  SessionsOf(channel).erase(channel->GetChannelSessionId());
  if (closed.adapter) closed.adapter->OnChannelClosed(channel);
}

void P2PGenericChannelService::OnChannelReadPacket(P2PChannel* channel,
                                                   const std::shared_ptr<idl::Packet>& packet) {
  if (const auto adapter = AdapterOf(channel)) adapter->OnChannelReadPacket(channel, packet);
}

void P2PGenericChannelService::OnChannelPacketSent(P2PChannel* channel) {
  if (const auto adapter = AdapterOf(channel)) adapter->OnChannelPacketSent(channel);
}

}  // namespace ipc_p2p::biz
