#pragma once

#include <memory>
#include <optional>

#include "net/dtls_session.h"
#include "net/ice_agent.h"
#include "net/srtp_session.h"

namespace taurel {

/// The one bundled path to the server: ICE, and DTLS and SRTP on top of it. Nothing passes in either
/// direction before DTLS has verified the peer. Lives on the worker.
class Transport {
 public:
  class Listener {
   public:
    virtual void OnCandidate(const LocalCandidate& candidate) = 0;
    virtual void OnGatheringState(IceGatheringState state) = 0;
    virtual void OnConnectionState(IceConnectionState state) = 0;
    virtual void OnRtp(const Bytes& packet) = 0;
    virtual void OnRtcp(const Bytes& packet) = 0;
    virtual void OnSctp(const Bytes& packet) = 0;

   protected:
    ~Listener() = default;
  };

  Transport(IceConfig config, Listener& listener);
  ~Transport();

  const std::string& fingerprint() const { return dtls_.fingerprint(); }
  /// Stays true through an ICE restart.
  bool secure() const { return srtp_.has_value(); }
  bool dtls_client() const { return dtls_client_; }

  /// The first credentials start the gathering; different ones later restart ICE and keep DTLS.
  void SetLocal(const IceCredentials& credentials);
  /// False when the answer names another certificate than the first one did.
  bool SetRemote(const Description& answer);

  void SendRtp(Bytes packet) { SendProtected(std::move(packet), false); }
  void SendRtcp(Bytes packet) { SendProtected(std::move(packet), true); }
  void SendSctp(const void* data, std::size_t size) { dtls_.Send(data, size); }

 private:
  void SendProtected(Bytes packet, bool rtcp);
  void SendDatagram(const Bytes& datagram);
  void HandleDatagram(Bytes datagram);
  void HandleIceState();
  void HandleDtlsState();
  void UpdateState();
  void SetState(IceConnectionState state);

  const IceConfig config_;
  Listener& listener_;
  std::unique_ptr<IceAgent> agent_;
  std::unique_ptr<IceAgent> previous_agent_;  // Carries the call until the restarted agent connects.
  std::string remote_ufrag_;
  std::string previous_remote_ufrag_;
  std::string peer_fingerprint_;
  bool dtls_client_ = false;
  DtlsSession dtls_;
  std::vector<Bytes> early_handshake_;
  std::optional<SrtpSession> srtp_;
  IceConnectionState state_ = kIceConnectionNew;
  Timer connect_deadline_;
};

}  // namespace taurel
