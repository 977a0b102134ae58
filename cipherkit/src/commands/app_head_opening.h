#pragma once

// Getting the data keys out of an application's cipher head.

#include "cipherkit/protocol/key_heads.h"
#include "commands/cipher_heads.h"

namespace cipherkit {

/// Only an exchange opens a conversation's head.
enum class HeadUse { kExchange, kEncrypt, kDecrypt };

struct OpenedHead {
  key_material material;  // Without wrap IV and check bytes.
  uint8_t check_block[16];
};

/// Checks the head's CRC (-586), finds its key and opens it.
int OpenApplicationHead(Bytes head, HeadUse use, OpenedHead* opened);

CIPHERKIT_BEGIN_EXPORTS

/// CheckEnvelopeAddressee for C callers, who are given the version's two bytes; -521 for a missing pointer.
int third_app_check_V2_MWK_ID_and_get_version(const uint8_t* head, uint32_t head_len, uint8_t* version);

CIPHERKIT_END_EXPORTS

/// Points at the certificate version in a "U2C" head; -593 when the head is for another user.
int CheckEnvelopeAddressee(Bytes head, const uint8_t** version);

/// Analyzes a "PK" head; logs and dumps a malformed one.
int ReadKeyHead(Bytes head, HeadInfo* info);

/// Logs and dumps a head without a known tag. Returns -587.
int RefuseUnknownHead(Bytes head);

void WarnThatEnvelopeMayNotOpen();

}  // namespace cipherkit
