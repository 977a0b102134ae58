#pragma once

// Choosing the key under which a head wraps its data keys.

#include "commands/cipher_heads.h"
#include "keystore/identifiers.h"
#include "keystore/key_records.h"

namespace cipherkit {

struct WrappingKey {
  uint8_t hk_mode = kKeyModeRaw;
  Wiped<protected_key> key;  // In raw mode, the first 16 bytes are the key itself.
  // What a new head says about the key; not needed to open one.
  uint8_t kind = 0;
  uint8_t version[2] = {};
  key_index index;
};

/// Takes a stored key; -562 when it is disabled.
int UseStoredKey(const key_element& element, uint8_t kind, WrappingKey* key, const char* what = "key");

/// Derives the emergency key of an index, as every device with the same download key does.
int UseEmergencyKey(Bytes index, uint8_t kind, WrappingKey* key,
                    const char* complaint = "CipProc_ASDK_GenBakKey Fail");

/// The log lines of the two selections differ a little between their callers.
struct SessionWording {
  const char* indent;
  const char* subject;
  const char* encrypting;
  bool shows_versions = false;
};
inline constexpr SessionWording kMessageWording{" ", "message", ""};
inline constexpr SessionWording kSegmentWording{" ", "message", "", true};
inline constexpr SessionWording kHeadWording{"", "head", ""};

/// The session's newest key or, in an emergency or without one, its emergency key. A disabled key
/// is not passed over.
int SelectSessionKeyToEncrypt(Bytes session_id, const SessionWording& wording, WrappingKey* key);

/// The version that the head names. Failing that, the emergency key, which the centre may have
/// handed out as that version; the next key request then asks for the version.
int SelectSessionKeyToDecrypt(const HeadInfo& head, const SessionWording& wording, WrappingKey* key);

}  // namespace cipherkit
