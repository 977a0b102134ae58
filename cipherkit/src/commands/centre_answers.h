#pragma once

// Steps that all messages from the key centre share.

#include <cstdint>
#include <vector>

#include "keystore/key_records.h"
#include "pipeline/arguments.h"

namespace cipherkit {

enum DestroyMode : uint8_t { kLocalDestroy = 1, kRemoteDestroy = 2 };

struct ChannelKeys {
  const protected_key* ek;
  const protected_key* ak;
};

/// The current or the previous pair, by the version that an answer echoes; else -551.
int SelectChannelKeys(const uint8_t* version, ChannelKeys* keys, const char* log_prefix = "");

/// A key that is not available is stored all the same, and refused wherever it is used.
void LogIfUnavailable(uint8_t status);

/// Logs the refusal of an answer for no waiting request and returns -559.
int RefuseUnrequested(const char* exchange);

/// -559, as for an answer that no request waits for, when the status is a destroy that the taken
/// answer to a later request has overruled; else 0. Checked before the answer changes anything.
int RefuseOutdatedDestroy(uint8_t status, uint64_t sent_at, const char* exchange);

/// Notes the status of a taken answer, which outdates the destroys of requests sent before its own.
void TookStatus(uint8_t status, uint64_t sent_at);

/// What a call for a user's certificates asks for, as its answer echoes it: the user, and the version
/// that it named, 00 00 for the current one.
std::vector<uint8_t> UserKeysSubject(const uint8_t* tid, const uint8_t* uid, const uint8_t* version);

key_element MakeKeyElement(uint16_t version, uint8_t status, const protected_key& key);

/// 0 when the command, of either protocol version, is genuine and meant for this device.
int VerifyDestroyCommand(Bytes command);

void WriteDestroyReport(uint8_t protocol_version, DestroyMode mode, Output report);

/// Writes the report, wipes the keys and tells the host. Returns -510.
int DestroyOnCentresOrder(uint8_t protocol_version, Output report);

}  // namespace cipherkit
