// SM2 operations that draw their own random scalar, for the raw-key layer and the key slots alike.
#pragma once

#include <cstdint>

#include "cipherkit/primitives/sm2_records.h"

namespace cipherkit {

constexpr uint32_t kScalarSize = 32;
constexpr uint32_t kSignatureSize = 64;

enum class Outcome { kDone, kNoRandom, kFailed };

Outcome SignDigest(const uint8_t* digest, const uint8_t* private_key, uint8_t* signature);
bool VerifyDigest(const uint8_t* digest, const ecc_public_key& key, const uint8_t* signature);

Outcome SealEnvelope(const uint8_t* plain, uint32_t size, const ecc_public_key& recipient,
                     ecc_cipher_record& envelope);
/// Refuses an envelope of any other size: its length word comes from outside.
bool OpenEnvelope(const ecc_cipher_record& envelope, const uint8_t* private_key, uint8_t* plain,
                  uint32_t size);

/// One side of a key agreement.
struct Party {
  const uint8_t* id;
  const ecc_public_key& public_key;
  const ecc_public_key& temporary_key;
};

enum class Role { kInitiator, kResponder };

bool AgreeKey(Role own_role, const Party& own, const uint8_t* private_key,
              const uint8_t* temporary_private_key, const Party& peer, uint8_t* key16);

}  // namespace cipherkit
