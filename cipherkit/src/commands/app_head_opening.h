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

/// Analyzes a "PK" head; logs and dumps a malformed one.
int ReadKeyHead(Bytes head, HeadInfo* info);

/// Logs and dumps a head without a known tag. Returns -587.
int RefuseUnknownHead(Bytes head);

void WarnThatEnvelopeMayNotOpen();

}  // namespace cipherkit
