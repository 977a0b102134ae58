#pragma once

// What the handlers share besides the key table. None of it is stored. Control thread only, but for
// the choice of the ciphertext format.

#include <array>
#include <atomic>

#include "cipherkit/linkage.h"
#include "cipherkit/protocol/device_flows.h"
#include "keystore/key_records.h"
#include "keystore/outstanding_requests.h"
#include "keystore/segments.h"

namespace cipherkit {

enum EmergencyStatus : uint32_t { kEmergency = 1, kNormal = 2 };

/// The version that a decryption has missed, for the next request to ask for.
struct key_request_hint {
  uint8_t mode = kCurrentVersion;
  uint8_t version[2] = {};

  void Want(const uint8_t* missed) { *this = {kNamedVersion, {missed[0], missed[1]}}; }
};

/// The current user's local protection key, opened; laid out as programs that link the library read it.
struct UlpkCache {
  uint32_t loaded;
  uint32_t state;
  uint8_t version[2];
  uint8_t key[32];
};

struct SegmentLists {
  SegmentList<CipherState> local_encrypt, local_decrypt;
  SegmentList<CipherState> stream_encrypt{StreamCheck}, stream_decrypt{StreamCheck};
  SegmentList<CipherState> talk_encrypt, talk_decrypt;
  SegmentList<CipherState> split_encrypt, split_decrypt;
  SegmentList<CipherState> app_encrypt, app_decrypt;
  SegmentList<DigestState> sensitive_data{segment_hash_check}, app_sign{segment_hash_check},
      app_verify{segment_hash_check};

  /// In the order of their numbers.
  std::array<segment_list*, 13> All() {
    return {&local_encrypt,  &local_decrypt, &stream_encrypt, &stream_decrypt, &talk_encrypt,
            &talk_decrypt,   &split_encrypt, &split_decrypt,  &app_encrypt,    &app_decrypt,
            &sensitive_data, &app_sign,      &app_verify};
  }
};

}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

/// The device data that programs linking the library read; DeviceData names them.
extern uint32_t emergency_status;
extern cipherkit::UlpkCache ulpk_cache;
/// Session keys, organisation keys, unused, applications' keys.
extern cipherkit::key_request_hint key_request_hint[4];

CIPHERKIT_END_EXPORTS

namespace cipherkit {

struct DeviceData {
  /// Goes on over channels, and starts at random, so that no two requests of a run, or of runs not
  /// far apart, share a number that their answers echo.
  uint32_t request_sequence_number = 1;
  uint32_t& emergency_status = ::emergency_status;
  uint8_t channel_key_version[2] = {};
  UlpkCache& ulpk_cache = ::ulpk_cache;
  key_request_hint& session_key_hint = ::key_request_hint[0];
  key_request_hint& org_key_hint = ::key_request_hint[1];
  key_request_hint& cert_hint = ::key_request_hint[3];
  SegmentLists segments;
  OutstandingRequests outstanding;
};

DeviceData& Data();

/// The number for the next request, big-endian; moves on and skips 0.
std::array<uint8_t, 4> TakeRequestNumber();

/// Opens the element into `ulpk_cache`, which a failure leaves empty. Returns the opening's code.
int CacheUlpk(const key_element& element);

/// Wipes what must not pass from one user to the next: `ulpk_cache` and `g_ConsultTemp`.
void ForgetUserSecrets();

/// No answer to a request made so far is taken after this.
void ForgetRequests();

CIPHERKIT_BEGIN_EXPORTS

/// The format of new conversation ciphertexts.
extern std::atomic<int> g_encrypt_version;
/// Any thread. -503 for anything but 1 and 2.
int device_status_encrypt_version_sellect(int version);

/// Leaves the choice of the ciphertext format alone.
void device_status_data_init();

void init_level_2_key_version();
void clear_local_segment_info();

/// Loads the current user's key into `ulpk_cache`; else -512, which the host is also told, or -571.
int ULPK_query_and_decrypt();

/// Wipes all keys, in memory and in storage, and enters the destroyed state; -1 when storage could
/// not be written.
int device_destroy_key_info();

CIPHERKIT_END_EXPORTS

/// Forgets the channel record, the level-3 keys, the segment sessions, the opened user key and the requests
/// that the centre has yet to answer; storage is left as it is.
void ForgetHeldKeys();
/// As ForgetHeldKeys, and clears the device record but for its `destroyed` flag, which it sets.
void WipeKeysInMemory();

CIPHERKIT_BEGIN_EXPORTS

CIPHERKIT_END_EXPORTS

}  // namespace cipherkit
