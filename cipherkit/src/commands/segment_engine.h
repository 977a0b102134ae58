#pragma once

// The one engine behind every data command. It works straight between the host's buffers, appends
// to the output, and logs a failing routine. Whatever fails in format 1 gives -571.

#include "commands/wrapping_keys.h"
#include "keystore/segments.h"
#include "pipeline/arguments.h"

namespace cipherkit {

Step StepOf(const Segment& segment);

/// Logs a failure of a format-1 routine and turns its code into the one that hosts know.
int V1Result(const char* routine, int code);

/// How the log speaks of the failures of a format-1 decryption in segments.
struct V1Wording {
  const char* middle_routine;
  const char* end_routine;
};
inline constexpr V1Wording kV1Wording{"CipProc_ASDK_ComInfoDecMid", "CipProc_ASDK_ComInfoDecEnd"};
inline constexpr V1Wording kAsyncV1Wording{"CipProc_ASDK_ComInfoDec", "CipProc_ASDK_ComInfoDec"};

// Ciphertexts that start with their key head, whole or in segments.

int EncryptWhole(int format_version, const WrappingKey& key, Bytes plain, Output cipher);
int DecryptWhole(int format_version, const WrappingKey& key, Bytes cipher, Output plain);

/// The format and the key matter to a first step only.
int EncryptStep(SegmentList<CipherState>& list, const Step& step, int format_version, const WrappingKey& key,
                Bytes plain, Output cipher);
int DecryptStep(SegmentList<CipherState>& list, const Step& step, int format_version, const WrappingKey& key,
                Bytes cipher, Output plain, const V1Wording& wording);

// Format 2 with the key head apart. A first step needs the head's keys in its state.

int MakeKeyHead(const WrappingKey& key, CipherState& state, Output head);
int OpenKeyHead(const WrappingKey& key, Bytes head, CipherState& state, uint32_t* head_size);
int EncryptData(CipherState& state, const Step& step, Bytes plain, Output cipher);
int DecryptData(CipherState& state, const Step& step, Bytes cipher, Output plain);

/// Feeds the data to SM3; after a last step, `digest` holds its 32 bytes.
int DigestStep(SegmentList<DigestState>& list, const Step& step, Bytes data, uint8_t* digest);

}  // namespace cipherkit
