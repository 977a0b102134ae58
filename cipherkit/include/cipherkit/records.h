// The fixed-size records that are stored or sent. Each struct is the byte image of its record:
// byte members only, so no padding and no alignment. Numbers are big-endian unless noted.
#pragma once

#include <cstdint>

#include "cipherkit/primitives/sm2_records.h"

/// A 16-byte key as the device keeps it: SM4-ECB under `kpk` of the key, its CRC and 12 zeros.
struct protected_key {
  uint8_t bytes[32];
};

/// A 16-byte key as the centre keeps it.
struct centre_key_record {
  uint8_t kind;
  uint8_t zero;
  uint8_t version[2];
  uint8_t key[16];  ///< In KEK form: SM4-ECB under the slot's KEK.
  uint8_t check_iv[16];
  uint8_t check_block[16];
};

/// A 16-byte key on its way from the centre to the device.
struct down_key_block {
  uint8_t sizes[2];  ///< 16 and 16.
  uint8_t zero[2];
  uint8_t transport_iv[16];
  uint8_t key[16];  ///< ECB under the device's download key, then CBC under EK.
  uint8_t check_iv[16];
  uint8_t check_block[16];
};

/// A version-2 certificate of a device or a centre.
struct cert_record {
  uint8_t type;
  uint8_t version;
  uint8_t length[2];
  uint8_t first_id[4];   ///< The holder.
  uint8_t second_id[4];  ///< The issuing centre; zero in a centre's certificate.
  uint8_t kind;
  uint8_t zero;
  uint8_t key_version[2];  ///< Always 1.
  ecc_public_key public_key;
  uint8_t signature_length[4];
  uint8_t signature[64];
};

/// A version-1 certificate; the authority signs all of them.
struct cert_v1 {
  uint8_t type;
  uint8_t version;
  uint8_t length[2];
  uint8_t owner_id[4];
  ecc_public_key public_key;
  uint8_t signature_length[4];
  uint8_t signature[64];
};

struct user_cert {
  uint8_t type;
  uint8_t version;
  uint8_t length[2];
  uint8_t tid[8];
  uint8_t uid[8];
  uint8_t issuer_id[4];
  uint8_t kind;
  uint8_t zero;
  uint8_t key_version[2];
  ecc_public_key public_key;
  uint8_t signature_length[4];
  uint8_t signature[64];
};

/// A user certificate always travels with its issuer's.
struct user_cert_pair {
  user_cert user;
  cert_record issuer;
};

/// What the device-side protocol routines work on.
struct device_record {
  uint8_t quvid[64];  ///< The device number, right-aligned and zero-padded.
  uint8_t uid[8];
  uint8_t device_id[4];
  uint8_t centre_id[4];
  uint8_t kpk[16];  ///< Opens every protected_key.
  uint8_t download_key[16];
  uint8_t key_version[2];
  uint8_t reserved[2];
  uint8_t destroy_code[16];
  uint8_t report_code[16];
  uint8_t sign_private_key[32];
  uint8_t encrypt_private_key[32];
  /// Version 1 packs four cert_v1, in the same order, into the space of these four.
  cert_record device_encrypt_cert;
  cert_record device_sign_cert;
  cert_record centre_encrypt_cert;
  cert_record centre_sign_cert;
  uint8_t tid[8];
  uint8_t rmac_key[16];
};

/// Stored as Base64 under "KVR_key_info" in secure storage.
struct level_1_record {
  le_word exist;
  le_word destroyed;
  device_record device;
  uint8_t crc[4];
};

/// Stored as Base64 under "KVR_channel_info" in the file system.
struct level_2_record {
  le_word exist;
  uint8_t old_version[2];  ///< 0 when there is no previous pair.
  uint8_t new_version[2];
  protected_key EncEK_old;
  protected_key EncAK_old;
  protected_key EncEK_new;
  protected_key EncAK_new;
  uint8_t crc[4];
};

static_assert(sizeof(centre_key_record) == 52 && sizeof(down_key_block) == 68);
static_assert(sizeof(cert_record) == 152 && sizeof(cert_v1) == 144);
static_assert(sizeof(user_cert) == 164 && sizeof(user_cert_pair) == 316);
static_assert(sizeof(level_1_record) == 856 && sizeof(level_2_record) == 140);

namespace cipherkit {

enum CertType : uint8_t {
  kCertV1Sign = 1,
  kCertV1Encrypt = 2,
  kCertCentreSign = 0x11,
  kCertCentreEncrypt = 0x12,
  kCertDeviceSign = 0x21,
  kCertDeviceEncrypt = 0x22,
  kCertUserSign = 0x31,     ///< Also the key use of a stored sign key.
  kCertUserEncrypt = 0x32,  ///< Also the key use of a stored encrypt key.
};

/// What the `length` and `kind` fields of every valid certificate hold.
constexpr uint16_t kCertLengthField = sizeof(cert_record) - 4;
constexpr uint16_t kCertV1LengthField = sizeof(cert_v1) - 4;
constexpr uint8_t kCertKind = 1;

enum KeyKind : uint8_t {
  kKeyKindSession = 1,
  kKeyKindOrganisation = 2,
  kKeyKindLocal = 3,
  kKeyKindApplication = 4,
  kKeyKindSessionEmergency = 129,
  kKeyKindApplicationEmergency = 132,
};

/// How a wrapping key is handed to a device-side routine.
enum KeyMode : uint8_t {
  kKeyModeRaw = 1,        ///< 16 bytes.
  kKeyModeProtected = 2,  ///< The 32 bytes of a protected_key.
};

}  // namespace cipherkit
