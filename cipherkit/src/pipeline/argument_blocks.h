#pragma once

// What follows the head of a command's frame: the exported call's parameters in their order, 32-bit values
// as 32-bit fields, addresses as address-sized fields and an info_record as its four pairs. Programs that
// link the routines build frames so, from nothing but the calls' parameter lists; commands whose parameters
// line up alike share a block.

#include <cstddef>
#include <cstdint>
#include <new>

#include "cipherkit/host_types.h"
#include "pipeline/request_queue.h"

namespace cipherkit {

struct EmptyBlock {};  // 257

struct DestroyBlock {  // 258
  uint32_t destroy_type;
  uint32_t destroy_cmd_len;
  const void* destroy_cmd;
  uint32_t* destroy_report_len;
  void* destroy_report;
};

struct CheckBlock {  // 259
  int32_t check_type;
  info_record info;
};

/// 264 and 269 to 272: a type or kind, identifiers and the output.
struct InfoOutputBlock {
  int32_t type;
  info_record info;
  uint32_t* output_len;
  void* output;
};

struct ValueBlock {  // 260
  uint32_t value;
};

struct HashBlock {  // 261
  int32_t data_len;
  const void* data;
  uint32_t hash_len;
  void* hash;
};

/// 262, 265, 293, 295, 297 and 308: one input, one output.
struct MessageBlock {
  int32_t input_len;
  const void* input;
  uint32_t* output_len;
  void* output;
};

struct VerifyBlock {  // 263
  int32_t data_len;
  const void* data;
  int32_t sign_len;
  const void* sign;
  int32_t PK_len;
  const void* PK;
};

/// 266 (the certificate, then a pair that nothing reads) and 305 (the head, then the ACL).
struct TwoInputsBlock {
  int32_t first_len;
  const void* first;
  int32_t second_len;
  const void* second;
};

/// 267, 278, 279, 306 and the stream commands 284 and 285, which give the flag in place of the total.
struct SegmentBlock {
  uint32_t segment_ID;
  union {
    uint32_t segment_total;
    uint32_t segment_flag;
  };
  uint32_t segment_current;
  int32_t input_len;
  const void* input;
  uint32_t* output_len;
  void* output;
};

/// 268 and 307: the data and the proof to check, by value.
struct SegmentCheckBlock {
  uint32_t segment_ID;
  uint32_t segment_total;
  uint32_t segment_current;
  int32_t data_len;
  const void* data;
  uint32_t proof_len;
  const void* proof;
};

struct DownlinkBlock {  // 273
  int32_t downlink_msg_len;
  const void* downlink_msg;
  uint32_t* downlink_msg_type;
  uint32_t* destroy_report_len;
  void* destroy_report;
};

/// 274 and 275: the session ID, the data and the output.
struct TalkBlock {
  int32_t sessionID_len;
  const void* sessionID;
  int32_t input_len;
  const void* input;
  uint32_t* output_len;
  void* output;
};

/// 276 and 277.
struct TalkSegmentBlock {
  uint32_t segment_ID;
  uint32_t segment_total;
  uint32_t segment_current;
  int32_t sessionID_len;
  const void* sessionID;
  int32_t input_len;
  const void* input;
  uint32_t* output_len;
  void* output;
};

struct TalkSplitEncryptBlock {  // 290
  uint32_t segment_ID;
  uint32_t segment_total;
  uint32_t segment_current;
  int32_t sessionID_len;
  const void* sessionID;
  int32_t plain_data_len;
  const void* p_plain_data;
  uint32_t* p_cipher_head_len;
  void* p_cipher_head;
  uint32_t* p_cipher_data_len;
  void* p_cipher_data;
};

struct TalkSplitDecryptBlock {  // 291
  uint32_t segment_ID;
  uint32_t segment_total;
  uint32_t segment_current;
  int32_t sessionID_len;
  const void* sessionID;
  int32_t cipher_head_len;
  const void* p_cipher_head;
  int32_t cipher_data_len;
  const void* p_cipher_data;
  uint32_t* p_plain_data_len;
  void* p_plain_data;
};

/// 280 and 281. The copy, the output buffer and the frame are blocks of malloc, which release_frame frees.
struct LocalAsyncBlock {
  uint64_t context;
  data_result_callback callback;
  uint32_t segment_ID;
  uint32_t segment_total;
  uint32_t segment_current;
  uint32_t input_len;
  uint8_t* input;
  uint32_t output_len;
  uint8_t* output;
};

/// 282 and 283, owned like those of 280.
struct OrgAsyncBlock {
  uint64_t context;
  org_data_result_callback callback;
  uint32_t tag_len;
  uint8_t* tag;
  uint32_t TID_len;
  uint8_t* TID;
  uint32_t input_len;
  uint8_t* input;
  uint32_t output_len;
  uint8_t* output;
};

/// 286 and 287: the organisation's tag and TID, the data and the output.
struct OrgBlock {
  int32_t tag_len;
  const void* p_tag;
  int32_t TID_len;
  const void* TID;
  int32_t input_len;
  const void* input;
  uint32_t* output_len;
  void* output;
};

struct CreateKeyBlock {  // 292
  uint32_t authorization_tag;
  info_record creater_info;
  int32_t receiver_num;
  const acl_receiver* receiver_info;
  uint32_t* uplink_msg_len;
  void* uplink_msg;
};

struct ApplyKeyBlock {  // 294
  info_record request_info;
  uint32_t* uplink_msg_len;
  void* uplink_msg;
};

struct UpdateAclBlock {  // 296
  int32_t old_ACL_len;
  const void* old_ACL;
  uint32_t new_authorization_tag;
  info_record creater_info;
  int32_t receiver_num;
  const acl_receiver* receiver_info;
  uint32_t* uplink_msg_len;
  void* uplink_msg;
};

struct OutputBlock {  // 298
  uint32_t* output_len;
  void* output;
};

struct InputBlock {  // 299
  int32_t input_len;
  const void* input;
};

struct HeadGenerateBlock {  // 300
  uint32_t key_head_type;
  uint32_t related_info_len;
  const void* related_info;
  uint32_t* cipher_head_len;
  void* cipher_head;
};

struct HeadCheckBlock {  // 301
  int32_t cipher_head_len;
  const void* cipher_head;
  uint32_t* head_type;
};

struct HeadExchangeBlock {  // 302
  int32_t old_cipher_head_len;
  const void* old_cipher_head;
  uint32_t unread_value;
  const void* unread_address;
  uint32_t key_head_type;
  uint32_t related_info_len;
  const void* related_info;
  uint32_t* new_cipher_head_len;
  void* new_cipher_head;
};

/// 303 and 304: the cipher head, the segment, the data and the output.
struct AppDataBlock {
  int32_t cipher_head_len;
  const void* cipher_head;
  uint32_t segment_ID;
  uint32_t segment_total;
  uint32_t segment_current;
  int32_t input_len;
  const void* input;
  uint32_t* output_len;
  void* output;
};

/// A frame as the library makes one: the head, and the block right behind it.
template <typename Block>
struct FrameWith {
  request_frame head{0, 0, {0}, -1, PTHREAD_COND_INITIALIZER};
  Block block{};
};

/// The block of a frame, wherever it was made.
template <typename Block>
Block& BlockOf(request_frame* frame) {
  return *std::launder(reinterpret_cast<Block*>(reinterpret_cast<unsigned char*>(frame) + sizeof *frame));
}

// The blocks that programs lay out themselves; where an info_record lies tells that the fields in front of
// it keep their natural alignment, and the size where the last field lies.
static_assert(sizeof(void*) == 8, "the blocks are laid out for 64-bit processors");
static_assert(offsetof(FrameWith<CheckBlock>, block) == 64);
static_assert(offsetof(CheckBlock, info) == 8 && sizeof(info_record) == 64);
static_assert(offsetof(InfoOutputBlock, output_len) == 72 && sizeof(InfoOutputBlock) == 88);
static_assert(offsetof(DestroyBlock, destroy_cmd) == 8 && sizeof(DestroyBlock) == 32);
static_assert(offsetof(HashBlock, hash_len) == 16 && sizeof(HashBlock) == 32);
static_assert(sizeof(MessageBlock) == 32 && sizeof(VerifyBlock) == 48 && sizeof(TwoInputsBlock) == 32);
static_assert(offsetof(SegmentBlock, input_len) == 12 && offsetof(SegmentBlock, input) == 16);
static_assert(sizeof(SegmentBlock) == 40 && offsetof(SegmentCheckBlock, proof) == 32);
static_assert(sizeof(DownlinkBlock) == 40 && sizeof(TalkBlock) == 48);
static_assert(offsetof(TalkSegmentBlock, sessionID) == 16 && sizeof(TalkSegmentBlock) == 56);
static_assert(sizeof(TalkSplitEncryptBlock) == 72 && sizeof(TalkSplitDecryptBlock) == 72);
static_assert(offsetof(LocalAsyncBlock, segment_ID) == 16 && offsetof(LocalAsyncBlock, input) == 32);
static_assert(offsetof(LocalAsyncBlock, output) == 48 && sizeof(LocalAsyncBlock) == 56);
static_assert(offsetof(OrgAsyncBlock, TID) == 40 && sizeof(OrgAsyncBlock) == 80);
static_assert(sizeof(OrgBlock) == 64);
static_assert(offsetof(CreateKeyBlock, creater_info) == 8 && offsetof(CreateKeyBlock, receiver_info) == 80);
static_assert(sizeof(CreateKeyBlock) == 104 && sizeof(ApplyKeyBlock) == 80);
static_assert(offsetof(UpdateAclBlock, creater_info) == 24 && sizeof(UpdateAclBlock) == 120);
static_assert(offsetof(HeadGenerateBlock, related_info) == 8 && sizeof(HeadGenerateBlock) == 32);
static_assert(sizeof(HeadCheckBlock) == 24 && sizeof(HeadExchangeBlock) == 64);
static_assert(offsetof(AppDataBlock, segment_ID) == 16 && sizeof(AppDataBlock) == 56);

}  // namespace cipherkit
