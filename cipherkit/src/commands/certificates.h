#pragma once

#include "protocol/byte_span.h"

namespace cipherkit {

/// Verifies a user's certificate pair up to the authority and tells its CertType.
int VerifyUserCert(Bytes pair, uint8_t* type = nullptr);

}  // namespace cipherkit
