#pragma once

// Whether a block holds every buffer that its command reads or writes. The exported calls refuse a block
// that fails before they queue it; the handlers refuse it again, because programs also build frames
// themselves and queue them or hand them over, and a missing buffer must give -521 there, not a crash on
// the control thread. Commands that share a block but not its needs have a check of their own, and the
// handlers add the checks that the exported calls leave to them (the `UsableWithin` ones).

#include <cstdint>

#include "pipeline/argument_blocks.h"

namespace cipherkit {

/// The last piece of a stream may be empty.
constexpr uint32_t kLastOfStream = 3;

inline bool Given(int32_t length, const void* data) { return length > 0 && data; }
inline bool Given(const uint32_t* length, const void* data) { return length && data; }
/// A length that a handler reads through its pointer, where 0 is a length too.
inline bool Readable(uint32_t length, const void* data) { return length == 0 || data; }

/// Only the pairs asked for are read; the others may be uninitialised.
inline bool HasPairs(const info_record& info, int count) {
  return (count < 1 || Given(info.info_1_len, info.info_1)) &&
         (count < 2 || Given(info.info_2_len, info.info_2)) &&
         (count < 3 || Given(info.info_3_len, info.info_3)) &&
         (count < 4 || Given(info.info_4_len, info.info_4));
}

inline bool Usable(const EmptyBlock&) { return true; }
inline bool Usable(const ValueBlock&) { return true; }

inline bool Usable(const DestroyBlock& block) {
  const bool complete =
      block.destroy_type == 1 || (block.destroy_type == 2 && block.destroy_cmd_len && block.destroy_cmd);
  return complete && Given(block.destroy_report_len, block.destroy_report);
}

inline bool Usable(const CheckBlock& block) {
  constexpr int kPairsOfType[] = {4, 2, 2, 1, 1, 0, 2};
  return block.check_type >= 1 && block.check_type <= 7 &&
         HasPairs(block.info, kPairsOfType[block.check_type - 1]);
}

inline bool Usable(const InfoOutputBlock& block) { return Given(block.output_len, block.output); }
/// 264 and each kind of uplink request read as many pairs as they name.
template <int kPairs>
bool UsableWithPairs(const InfoOutputBlock& block) {
  return Usable(block) && HasPairs(block.info, kPairs);
}

inline bool Usable(const HashBlock& block) { return Given(block.data_len, block.data) && block.hash; }
inline bool Usable(const MessageBlock& block) {
  return Given(block.input_len, block.input) && Given(block.output_len, block.output);
}

inline bool Usable(const VerifyBlock& block) {
  constexpr int32_t kSignatureSize = 64;
  constexpr int32_t kPublicKeySize = 64;
  return Given(block.data_len, block.data) && block.sign_len == kSignatureSize && block.sign &&
         block.PK_len == kPublicKeySize && block.PK;
}

/// 266 reads only the certificate.
inline bool Usable(const TwoInputsBlock& block) { return Given(block.first_len, block.first); }
inline bool UsableBoth(const TwoInputsBlock& block) {
  return Usable(block) && Given(block.second_len, block.second);
}

/// 267 and 306 write their output only once the last piece is in, and check it there themselves.
inline bool Usable(const SegmentBlock& block) { return Given(block.input_len, block.input); }
/// 278 and 279 write every piece's output.
inline bool UsableWithOutput(const SegmentBlock& block) {
  return Usable(block) && Given(block.output_len, block.output);
}
inline bool HasStreamInput(const SegmentBlock& block) {
  return Given(block.input_len, block.input) || (block.segment_flag == kLastOfStream && block.input_len == 0);
}
inline bool UsableStream(const SegmentBlock& block) {
  return HasStreamInput(block) && Given(block.output_len, block.output);
}

inline bool Usable(const SegmentCheckBlock& block) { return Given(block.data_len, block.data); }
inline bool UsableWithin(const SegmentCheckBlock& block) {
  return Usable(block) && Readable(block.proof_len, block.proof);
}

inline bool Usable(const DownlinkBlock& block) {
  return Given(block.downlink_msg_len, block.downlink_msg) && block.downlink_msg_type &&
         Given(block.destroy_report_len, block.destroy_report);
}

/// Decryption takes the key from the ciphertext, so only encryption needs the session ID.
inline bool Usable(const TalkBlock& block) {
  return Given(block.input_len, block.input) && Given(block.output_len, block.output);
}
inline bool UsableWithSession(const TalkBlock& block) {
  return Usable(block) && Given(block.sessionID_len, block.sessionID);
}
inline bool Usable(const TalkSegmentBlock& block) {
  return Given(block.input_len, block.input) && Given(block.output_len, block.output);
}
inline bool UsableWithSession(const TalkSegmentBlock& block) {
  return Usable(block) && Given(block.sessionID_len, block.sessionID);
}

inline bool Usable(const TalkSplitEncryptBlock& block) {
  return Given(block.sessionID_len, block.sessionID) && Given(block.plain_data_len, block.p_plain_data) &&
         Given(block.p_cipher_head_len, block.p_cipher_head) &&
         Given(block.p_cipher_data_len, block.p_cipher_data);
}
inline bool Usable(const TalkSplitDecryptBlock& block) {
  return Given(block.cipher_head_len, block.p_cipher_head) &&
         Given(block.cipher_data_len, block.p_cipher_data) &&
         Given(block.p_plain_data_len, block.p_plain_data);
}

/// Checked after the copies are made, where a copy that is missing is the host's frame at fault.
inline bool Usable(const LocalAsyncBlock& block) {
  return block.callback && block.input_len > 0 && block.input && block.output;
}
inline bool Usable(const OrgAsyncBlock& block) {
  return block.callback && block.input_len > 0 && block.input && block.output &&
         Readable(block.tag_len, block.tag) && Readable(block.TID_len, block.TID);
}
inline bool UsableWithKeyName(const OrgAsyncBlock& block) {
  return Usable(block) && block.tag_len > 0 && block.TID_len > 0;
}

inline bool Usable(const OrgBlock& block) {
  return Given(block.input_len, block.input) && Given(block.output_len, block.output);
}
inline bool UsableWithKeyName(const OrgBlock& block) {
  return Usable(block) && Given(block.tag_len, block.p_tag) && Given(block.TID_len, block.TID);
}

inline bool Usable(const CreateKeyBlock& block) {
  return Given(block.creater_info.info_1_len, block.creater_info.info_1) &&
         block.creater_info.info_2_len >= 0 && Given(block.uplink_msg_len, block.uplink_msg);
}
inline bool Usable(const ApplyKeyBlock& block) {
  return Given(block.request_info.info_1_len, block.request_info.info_1) &&
         Given(block.uplink_msg_len, block.uplink_msg);
}
inline bool Usable(const UpdateAclBlock& block) {
  return Given(block.old_ACL_len, block.old_ACL) && block.creater_info.info_1_len >= 0 &&
         Given(block.uplink_msg_len, block.uplink_msg);
}

inline bool Usable(const OutputBlock& block) { return Given(block.output_len, block.output); }
inline bool Usable(const InputBlock& block) { return Given(block.input_len, block.input); }

inline bool Usable(const HeadGenerateBlock& block) { return Given(block.cipher_head_len, block.cipher_head); }
inline bool UsableWithin(const HeadGenerateBlock& block) {
  return Usable(block) && Readable(block.related_info_len, block.related_info);
}
inline bool Usable(const HeadCheckBlock& block) {
  return Given(block.cipher_head_len, block.cipher_head) && block.head_type;
}
inline bool Usable(const HeadExchangeBlock& block) {
  return Given(block.old_cipher_head_len, block.old_cipher_head) &&
         Given(block.new_cipher_head_len, block.new_cipher_head);
}
inline bool UsableWithin(const HeadExchangeBlock& block) {
  return Usable(block) && Readable(block.related_info_len, block.related_info);
}
inline bool Usable(const AppDataBlock& block) {
  return Given(block.cipher_head_len, block.cipher_head) && Given(block.input_len, block.input) &&
         Given(block.output_len, block.output);
}

}  // namespace cipherkit
