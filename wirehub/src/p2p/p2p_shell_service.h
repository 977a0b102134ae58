#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "p2p/base/fork_lock.h"
#include "p2p/net/socket_address.h"
#include "p2p/p2p_crypto_context.h"

namespace ipc_p2p::biz {

/// What the channel layer and the transport need of the platform. Called from any thread.
class P2PShellService {
 public:
  using Context = std::shared_ptr<P2PCryptoContext>;

  virtual ~P2PShellService() = default;

  /// Null until SetInstance(), which comes before any channel exists.
  static P2PShellService* GetInstance();
  static void SetInstance(std::unique_ptr<P2PShellService> instance);

  virtual std::string NewGuid() = 0;
  virtual uint64_t CRC64(uint64_t crc, const void* data, uint32_t length) = 0;
  virtual bool Base64Encode(const std::string& in, std::string* out) = 0;
  virtual bool Base64Decode(const std::string& in, std::string* out) = 0;
  virtual bool SimpleEncrpt(const std::string& key, const std::string& text, std::string* out) = 0;
  virtual bool SimpleDecrypt(const std::string& key, const std::string& text, std::string* out) = 0;
  /// Whether to let in the peer of the connection with this descriptor.
  virtual bool IsKnownedEnableAddress(const void* handle, net::SocketAddress remote,
                                      const InfoMap& extra_info) = 0;
  virtual void GetHandleshakeExtrainfo(InfoMap& extra_info) = 0;

  /// The five below return an empty pointer on failure.
  virtual Context NewCryptoContext(int crypto_id, bool degrade) = 0;
  virtual Context NegotiateCryptoContextWithOffer(const InfoMap& offer_info) = 0;
  virtual Context NegotiateCryptoContextWithAnswer(const Context& offer_context,
                                                   const InfoMap& answer_info) = 0;
  virtual Context NewMultipointCryptoContext(int crypto_id) = 0;
  virtual Context NegotiateCryptoContextWithMultipointOffer(const InfoMap& info) = 0;

  bool GetOption(const std::string& key, std::string* out) const;
  void SetOption(const std::string& key, const std::string& value);
  bool IsSharedSecretEqual(const Context& context, const InfoMap& info) const;

  /// Keep the options whole across fork(); see fork_lock.h.
  void LockOptionsForFork() const { base::LockForFork(options_mutex_); }
  void UnlockOptionsAfterFork(bool in_child) const { base::UnlockAfterFork(options_mutex_, in_child); }

 private:
  // A plain pointer, so that nothing destroys it at exit while the loop threads still run.
  static P2PShellService* s_instance_;

  mutable std::recursive_mutex options_mutex_;  // guards options_
  InfoMap options_;
};

}  // namespace ipc_p2p::biz
