#pragma once

#include <string>

namespace ipc_p2p::crypto {

/// Obfuscation only: the same key text always gives the same key stream. The result is Base64.
bool SimpleEncrpt(const std::string& key, const std::string& plain, std::string* out);
bool SimpleDecrypt(const std::string& key, const std::string& encoded, std::string* out);

}  // namespace ipc_p2p::crypto
