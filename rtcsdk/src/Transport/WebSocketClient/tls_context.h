#pragma once

#include <openssl/ssl.h>

#include <string>

namespace OVRTCMediaSdk {

/// Makes `context` accept only a trusted certificate for `host`, a name or an address. If the trust store
/// cannot be read, it accepts none.
void RequireVerifiedServer(SSL_CTX* context, const std::string& host);

}  // namespace OVRTCMediaSdk
