#pragma once

#include "cipherkit/primitives/sm2_records.h"

namespace cipherkit {

/// The content of the envelope in which a user's keys are held in escrow and sent to a device.
struct UserPrivateKeys {
  ecc_private_key sign;
  ecc_private_key encrypt;
};

}  // namespace cipherkit
