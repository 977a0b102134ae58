// The head of every key-distribution message, and the helpers that all protocol routines share.
//
// Conventions of this folder: routines named ASDK are the device's and work on raw keys and the
// device record; routines named AKDC are the key centre's and work on a key slot. A TID or UID is
// 8 bytes, a device or centre ID and a request number 4, a version 2, all big-endian; a key, IV or
// MAC is 16 bytes. Pointers are not null unless noted. An output's capacity is never passed: size
// it as noted. Output lengths are written only on success, which is 0. Version-2 routines fail with
// the codes of result_codes.h, version-1 routines with small positive codes of their own.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"

struct message_head {
  uint8_t version;
  uint8_t type;
  uint8_t length[2];  ///< Of the bytes behind the head.
};

/// Who asks, and under which channel keys; the centre echoes it.
struct channel_flag {
  uint8_t tid[8];
  uint8_t uid[8];
  uint8_t centre_id[4];
  uint8_t device_id[4];
  uint8_t channel_version[2];
  uint8_t key_version[2];
  uint8_t request_number[4];
};

struct channel_flag_v1 {
  uint8_t device_id[4];
  uint8_t uid[8];
  uint8_t centre_id[4];
  uint8_t channel_version[2];
  uint8_t key_version[2];
  uint8_t request_number[4];
};

namespace cipherkit {

enum MessageType : uint8_t {
  kActivationRequest = 0x11,
  kActivationAnswer = 0x12,
  kChannelRequest = 0x21,
  kChannelAnswer = 0x22,
  kKeyCallRequest = 0x31,
  kKeyCallAnswer = 0x32,
  kDestroyCommand = 0x41,
  kDestroyReport = 0x42,
  kGenAclRequest = 0x51,
  kGenAclAnswer = 0x52,
  kGetHkRequest = 0x53,
  kGetHkAnswer = 0x54,
  kUpdateAclRequest = 0x55,
  kUpdateAclAnswer = 0x56,
  kUserCertRequest = 0x61,
  kUserCertAnswer = 0x62,
};

/// The status byte of an answer. Any other value also means "not available".
enum AnswerStatus : uint8_t { kStatusAvailable = 1, kStatusUnavailable = 2, kStatusDestroy = 3 };

/// Every builder refuses a longer message (-449; version 1: 200) before it writes anything.
constexpr uint32_t kMaxMessageSize = 65535;

}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

/// A version-1 head.
void GenMsgHead(uint8_t* buffer, uint8_t type, uint16_t total_len);
void GenMsgHeadNew(uint8_t* buffer, uint8_t version, uint8_t type, uint16_t total_len);

/// A null `request_number` is written as zero.
void GenChannelFlgV2(channel_flag* out, const uint8_t* tid, const uint8_t* device_id, const uint8_t* uid,
                     const uint8_t* centre_id, const uint8_t* channel_version, const uint8_t* key_version,
                     const uint8_t* request_number);
void GenChannelFlg(channel_flag_v1* out, const uint8_t* device_id, const uint8_t* uid,
                   const uint8_t* centre_id, const uint8_t* channel_version, const uint8_t* key_version,
                   const uint8_t* request_number);

uint32_t make32_big(const uint8_t* p);
uint16_t make16_big(const uint8_t* p);
uint32_t make32_little(const uint8_t* p);
uint16_t make16_little(const uint8_t* p);
uint32_t Data8ToData32(const uint8_t* p);
void change32_big(uint32_t value, uint8_t* p);
void change64_big(uint64_t value, uint8_t* p);
/// These three return the address of the last byte written.
uint8_t* change16_big(uint16_t value, uint8_t* p);
uint8_t* big16_add(uint8_t* p);
uint8_t* Data32ToData8(uint32_t value, uint8_t* p);

/// CRC-32 without the final inversion (JAMCRC), stored big-endian.
uint32_t GenCRC_update(uint32_t crc, const uint8_t* data, uint32_t len);
void GenCRC(const uint8_t* data, uint32_t len, uint8_t* crc4);
/// 0 when equal.
int VerifyCRC(const uint8_t* data, uint32_t len, const uint8_t* crc4);

/// 0 when equal, 1 when not, 2 when there is no MAC (empty data).
int VerifyMacwithoutPCI(const uint8_t* data, uint32_t len, const uint8_t* key, const uint8_t* mac);
int VerifyMacwithPCI(uint32_t slot, void* session, const uint8_t* data, uint32_t len, const uint8_t* handle,
                     const uint8_t* mac);

/// 103: not a multiple of 4; 104: shorter than its own length field says.
int VerifyKeyIndex(const uint8_t* index, uint32_t len);

/// Returns `count`, or -1 without random bytes.
int gen_random(int count, uint8_t* out);
void safe_free(void* pointer);

CIPHERKIT_END_EXPORTS
