#include "net/srtp_session.h"

namespace taurel {
namespace {

constexpr unsigned long kReplayWindowPackets = 1024;
// SRTCP adds its index to the trailer.
constexpr std::size_t kTrailerRoomBytes = SRTP_MAX_TRAILER_LEN + 4;

}  // namespace

SrtpSession::SrtpSession(SrtpKeys keys)
    : sender_(MakeContext(std::move(keys.send), ssrc_any_outbound)),
      receiver_(MakeContext(std::move(keys.receive), ssrc_any_inbound)) {}

SrtpSession::Context SrtpSession::MakeContext(Bytes key, srtp_ssrc_type_t direction) {
  // Fails harmlessly when another user in the process came first.
  [[maybe_unused]] static const auto initialised = srtp_init();
  if (key.size() != SRTP_AES_ICM_128_KEY_LEN_WSALT) return nullptr;
  srtp_policy_t policy{};
  srtp_crypto_policy_set_rtp_default(&policy.rtp);
  srtp_crypto_policy_set_rtcp_default(&policy.rtcp);
  policy.ssrc.type = direction;
  policy.key = key.data();
  policy.window_size = kReplayWindowPackets;
  srtp_t context = nullptr;
  return Context(srtp_create(&context, &policy) == srtp_err_status_ok ? context : nullptr);
}

bool SrtpSession::Protect(Bytes& packet, bool rtcp) {
  int size = static_cast<int>(packet.size());
  packet.resize(packet.size() + kTrailerRoomBytes);
  const auto status = (rtcp ? srtp_protect_rtcp : srtp_protect)(sender_.get(), packet.data(), &size);
  packet.resize(size);
  return status == srtp_err_status_ok;
}

bool SrtpSession::Unprotect(Bytes& packet, bool rtcp) {
  int size = static_cast<int>(packet.size());
  const auto status = (rtcp ? srtp_unprotect_rtcp : srtp_unprotect)(receiver_.get(), packet.data(), &size);
  packet.resize(size);
  return status == srtp_err_status_ok;
}

}  // namespace taurel
