#include "p2p/p2p_shell_service.h"

#include <sodium.h>

#include <utility>

namespace ipc_p2p::biz {

P2PShellService* P2PShellService::s_instance_ = nullptr;

P2PShellService* P2PShellService::GetInstance() { return s_instance_; }

void P2PShellService::SetInstance(std::unique_ptr<P2PShellService> instance) {
  delete std::exchange(s_instance_, instance.release());
}

bool P2PShellService::GetOption(const std::string& key, std::string* out) const {
  if (!out || key.empty()) return false;
  const std::lock_guard lock(options_mutex_);
  const auto entry = options_.find(key);
  if (entry == options_.end()) return false;
  *out = entry->second;
  return true;
}

void P2PShellService::SetOption(const std::string& key, const std::string& value) {
  const std::lock_guard lock(options_mutex_);
  options_[key] = value;
}

bool P2PShellService::IsSharedSecretEqual(const Context& context, const InfoMap& info) const {
  if (!context) return false;
  const auto id = P2PCryptoContext::GetEncryptInfoValue(info, kEncryptionIdKey, "");
  const auto secret = P2PCryptoContext::GetEncryptInfoValue(info, kEncryptionSharedSecret, "");
  const std::string& own = context->shared_secret();
  return id == std::to_string(context->crypto_id()) && !secret.empty() && secret.size() == own.size() &&
         sodium_memcmp(secret.data(), own.data(), own.size()) == 0;
}

}  // namespace ipc_p2p::biz
