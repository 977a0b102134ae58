/*
 * Implements the P2P library's shell service: small helpers, the check on who may connect, and the
 * crypto contexts. An exchange goes from NewCryptoContext() through
 * NegotiateCryptoContextWithOffer() on the other side to NegotiateCryptoContextWithAnswer() back
 * on the first.
 */
#pragma once

#include "p2p/p2p_shell_service.h"

namespace wirehub {

// "1" turns the peer check off for the whole process, if set before the first peer is checked.
constexpr char kOptionDisableVerify[] = "disable_verify";

class P2PFileShellService : public ipc_p2p::biz::P2PShellService {
 public:
  using InfoMap = ipc_p2p::biz::InfoMap;

  std::string NewGuid() override;
  // Pass the previous result as `crc` to continue a sum.
  uint64_t CRC64(uint64_t crc, const void* data, uint32_t length) override;
  bool Base64Encode(const std::string& in, std::string* out) override;
  /// Invalid input gives false and an empty text.
  bool Base64Decode(const std::string& in, std::string* out) override;
  bool SimpleEncrpt(const std::string& key, const std::string& text, std::string* out) override;
  bool SimpleDecrypt(const std::string& key, const std::string& text, std::string* out) override;
  bool IsKnownedEnableAddress(const void* handle, ipc_p2p::net::SocketAddress remote,
                              const InfoMap& extra_info) override;
  void GetHandleshakeExtrainfo(InfoMap& extra_info) override;

  /// Every context is ChaCha20-Poly1305, whatever id is asked for.
  Context NewCryptoContext(int crypto_id, bool degrade) override;
  Context NegotiateCryptoContextWithOffer(const InfoMap& offer_info) override;
  // May return `offer_context` itself, completed.
  Context NegotiateCryptoContextWithAnswer(const Context& offer_context, const InfoMap& answer_info) override;
  Context NewMultipointCryptoContext(int crypto_id) override;
  Context NegotiateCryptoContextWithMultipointOffer(const InfoMap& info) override;
};

}  // namespace wirehub
