#include "api/call.h"
#include "cipherkit/cipherkit.h"

using namespace cipherkit;

namespace {

constexpr int kAppSignFramingSize = 12;

// Lets a null record fail the checks of its pairs.
const info_record& OrInvalid(const info_record* info) {
  static constexpr info_record kInvalid{-1, nullptr, -1, nullptr, -1, nullptr, -1, nullptr};
  return info ? *info : kInvalid;
}

int ReceiveAnswer(Call call, Command command, int downlink_msg_len, const void* downlink_msg,
                  uint32_t* ACL_len, void* ACL) {
  const MessageBlock block{downlink_msg_len, downlink_msg, ACL_len, ACL};
  if (!Usable(block)) {
    return call.Refuse("downlink_msg_len = %d, downlink_msg = %p, ACL_len = %p, ACL = %p \r\n",
                       downlink_msg_len, downlink_msg, ACL_len, ACL);
  }
  *ACL_len = 0;
  return call.Run(command, block);
}

/// Only the pairs that a command reads are copied into its block.
info_record FirstPairs(const info_record& info, int count) {
  return {info.info_1_len,
          info.info_1,
          count < 2 ? 0 : info.info_2_len,
          count < 2 ? nullptr : info.info_2,
          0,
          nullptr,
          0,
          nullptr};
}

}  // namespace

int lib_so_third_app_create_key_uplink_msg(uint32_t authorization_tag, const info_record* creater_info,
                                           int receiver_num, const acl_receiver* receiver_info,
                                           uint32_t* uplink_msg_len, void* uplink_msg, int* err) {
  Call call(__func__, err);
  const info_record& info = OrInvalid(creater_info);
  const CreateKeyBlock block{authorization_tag, FirstPairs(info, 2), receiver_num,
                             receiver_info,     uplink_msg_len,      uplink_msg};
  if (!Usable(block)) {
    return call.Refuse(
        "creater_info.info_1_len = %d, creater_info.info_1 = %p, creater_info.info_2_len = %d, "
        "uplink_msg_len = %p, uplink_msg = %p \r\n",
        info.info_1_len, info.info_1, info.info_2_len, uplink_msg_len, uplink_msg);
  }
  *uplink_msg_len = 0;
  return call.Run(Command::kCreateKeyRequest, block);
}

int lib_so_third_app_create_key_downlink_msg(int downlink_msg_len, const void* downlink_msg,
                                             uint32_t* ACL_len, void* ACL, int* err) {
  return ReceiveAnswer(Call(__func__, err), Command::kCreateKeyAnswer, downlink_msg_len, downlink_msg,
                       ACL_len, ACL);
}

int lib_so_third_app_apply_key_uplink_msg(const info_record* request_info, uint32_t* uplink_msg_len,
                                          void* uplink_msg, int* err) {
  Call call(__func__, err);
  const info_record& info = OrInvalid(request_info);
  const ApplyKeyBlock block{FirstPairs(info, 1), uplink_msg_len, uplink_msg};
  if (!Usable(block)) {
    return call.Refuse(
        "request_info.info_1_len = %d, request_info.info_1 = %p, uplink_msg_len = %p, "
        "uplink_msg = %p \r\n",
        info.info_1_len, info.info_1, uplink_msg_len, uplink_msg);
  }
  *uplink_msg_len = 0;
  return call.Run(Command::kApplyKeyRequest, block);
}

int lib_so_third_app_apply_key_downlink_msg(int downlink_msg_len, const void* downlink_msg, uint32_t* ACL_len,
                                            void* ACL, int* err) {
  return ReceiveAnswer(Call(__func__, err), Command::kApplyKeyAnswer, downlink_msg_len, downlink_msg, ACL_len,
                       ACL);
}

int lib_so_third_app_update_ACL_uplink_msg(int old_ACL_len, const void* old_ACL,
                                           uint32_t new_authorization_tag, const info_record* creater_info,
                                           int receiver_num, const acl_receiver* receiver_info,
                                           uint32_t* uplink_msg_len, void* uplink_msg, int* err) {
  Call call(__func__, err);
  const info_record& info = OrInvalid(creater_info);
  const UpdateAclBlock block{old_ACL_len,  old_ACL,       new_authorization_tag, FirstPairs(info, 1),
                             receiver_num, receiver_info, uplink_msg_len,        uplink_msg};
  if (!Usable(block)) {
    return call.Refuse(
        "old_ACL_len = %d, old_ACL = %p, creater_info.info_1_len = %d, uplink_msg_len = %p, "
        "uplink_msg = %p \r\n",
        old_ACL_len, old_ACL, info.info_1_len, uplink_msg_len, uplink_msg);
  }
  *uplink_msg_len = 0;
  return call.Run(Command::kUpdateAclRequest, block);
}

int lib_so_third_app_update_ACL_downlink_msg(int downlink_msg_len, const void* downlink_msg,
                                             uint32_t* ACL_len, void* ACL, int* err) {
  return ReceiveAnswer(Call(__func__, err), Command::kUpdateAclAnswer, downlink_msg_len, downlink_msg,
                       ACL_len, ACL);
}

int lib_so_apply_ECC_key_request(uint32_t* uplink_msg_len, void* uplink_msg, int* err) {
  Call call(__func__, err);
  const OutputBlock block{uplink_msg_len, uplink_msg};
  if (!Usable(block)) {
    return call.Refuse("uplink_msg_len = %p, uplink_msg = %p \r\n", uplink_msg_len, uplink_msg);
  }
  return call.Run(Command::kCertRequest, block);
}

int lib_so_apply_ECC_key_response(int downlink_msg_len, const void* downlink_msg, int* err) {
  Call call(__func__, err);
  const InputBlock block{downlink_msg_len, downlink_msg};
  if (!Usable(block)) {
    return call.Refuse("downlink_msg_len = %d, downlink_msg = %p, \r\n", downlink_msg_len, downlink_msg);
  }
  return call.Run(Command::kCertAnswer, block);
}

int lib_so_third_cipher_head_generate(uint32_t key_head_type, uint32_t related_info_len,
                                      const void* related_info, uint32_t* cipher_head_len, void* cipher_head,
                                      int* err) {
  Call call(__func__, err);
  const HeadGenerateBlock block{key_head_type, related_info_len, related_info, cipher_head_len, cipher_head};
  if (!Usable(block)) {
    return call.Refuse("cipher_head_len = %p, cipher_head = %p \r\n", cipher_head_len, cipher_head);
  }
  *cipher_head_len = 0;
  return call.Run(Command::kHeadGenerate, block);
}

int lib_so_third_cipher_head_check(int cipher_head_len, const void* cipher_head, uint32_t* head_type,
                                   int* err) {
  Call call(__func__, err);
  const HeadCheckBlock block{cipher_head_len, cipher_head, head_type};
  if (!Usable(block)) {
    return call.Refuse("cipher_head_len = %d, cipher_head = %p, head_type = %p \r\n", cipher_head_len,
                       cipher_head, head_type);
  }
  *head_type = 0;
  return call.Run(Command::kHeadCheck, block);
}

int lib_so_third_app_cipher_head_exchange(int old_cipher_head_len, const void* old_cipher_head,
                                          uint32_t value, const void* address, uint32_t key_head_type,
                                          uint32_t related_info_len, const void* related_info,
                                          uint32_t* new_cipher_head_len, void* new_cipher_head, int* err) {
  Call call(__func__, err);
  const HeadExchangeBlock block{old_cipher_head_len, old_cipher_head,  value,        address,
                                key_head_type,       related_info_len, related_info, new_cipher_head_len,
                                new_cipher_head};
  if (!Usable(block)) {
    return call.Refuse(
        "old_cipher_head_len = %d, old_cipher_head = %p, new_cipher_head_len = %p, "
        "new_cipher_head = %p \r\n",
        old_cipher_head_len, old_cipher_head, new_cipher_head_len, new_cipher_head);
  }
  *new_cipher_head_len = 0;
  return call.Run(Command::kHeadExchange, block);
}

int lib_so_third_app_cipher_head_and_related_info_match_check(int cipher_head_len, const void* cipher_head,
                                                              int related_info_len, const void* related_info,
                                                              int* err) {
  Call call(__func__, err);
  const TwoInputsBlock block{cipher_head_len, cipher_head, related_info_len, related_info};
  if (!UsableBoth(block)) {
    return call.Refuse(
        "cipher_head_len = %d, cipher_head = %p, related_info_len = %d, related_info = %p \r\n",
        cipher_head_len, cipher_head, related_info_len, related_info);
  }
  return call.Run(Command::kHeadMatch, block);
}

int lib_so_third_app_Data_Encrypt(int cipher_head_len, const void* cipher_head, uint32_t segment_ID,
                                  uint32_t segment_total, uint32_t segment_current, int plain_data_len,
                                  const void* p_plain_data, uint32_t* p_cipher_data_len, void* p_cipher_data,
                                  int* err) {
  Call call(__func__, err);
  const AppDataBlock block{cipher_head_len, cipher_head,  segment_ID,        segment_total, segment_current,
                           plain_data_len,  p_plain_data, p_cipher_data_len, p_cipher_data};
  if (!Usable(block)) {
    return call.Refuse(
        "cipher_head_len = %d, cipher_head = %p, plain_data_len = %d, p_plain_data = %p, "
        "p_cipher_data_len = %p, p_cipher_data = %p \r\n",
        cipher_head_len, cipher_head, plain_data_len, p_plain_data, p_cipher_data_len, p_cipher_data);
  }
  *p_cipher_data_len = 0;
  return call.Run(Command::kAppEncrypt, block);
}

int lib_so_third_app_Data_Decrypt(int cipher_head_len, const void* cipher_head, uint32_t segment_ID,
                                  uint32_t segment_total, uint32_t segment_current, int cipher_data_len,
                                  const void* p_cipher_data, uint32_t* p_plain_data_len, void* p_plain_data,
                                  int* err) {
  Call call(__func__, err);
  const AppDataBlock block{cipher_head_len, cipher_head,   segment_ID,       segment_total, segment_current,
                           cipher_data_len, p_cipher_data, p_plain_data_len, p_plain_data};
  if (!Usable(block)) {
    return call.Refuse(
        "cipher_head_len = %d, cipher_head = %p, cipher_data_len = %d, p_cipher_data = %p , "
        "p_plain_data_len = %p, p_plain_data = %p\r\n",
        cipher_head_len, cipher_head, cipher_data_len, p_cipher_data, p_plain_data_len, p_plain_data);
  }
  *p_plain_data_len = 0;
  return call.Run(Command::kAppDecrypt, block);
}

int lib_so_third_app_generate_application_sign(uint32_t segment_ID, uint32_t segment_total,
                                               uint32_t segment_current, int data_len, const void* data,
                                               uint32_t* app_sign_len, void* app_sign, int* err) {
  Call call(__func__, err);
  const SegmentBlock block{segment_ID, {segment_total}, segment_current, data_len,
                           data,       app_sign_len,    app_sign};
  if (!Usable(block)) return call.Refuse("data_len = %d, data = %p,\r\n", data_len, data);
  return call.Run(Command::kAppSign, block);
}

int lib_so_third_app_verify_application_sign(uint32_t segment_ID, uint32_t segment_total,
                                             uint32_t segment_current, int data_len, const void* data,
                                             uint32_t app_sign_len, const void* app_sign, int* err) {
  Call call(__func__, err);
  const SegmentCheckBlock block{segment_ID, segment_total, segment_current, data_len,
                                data,       app_sign_len,  app_sign};
  if (!Usable(block)) return call.Refuse("data_len = %d, data = %p,\r\n", data_len, data);
  return call.Run(Command::kAppVerify, block);
}

int lib_so_third_app_convert_application_sign(int old_app_sign_len, const void* old_app_sign,
                                              uint32_t* new_app_sign_len, void* new_app_sign, int* err) {
  Call call(__func__, err);
  const MessageBlock block{old_app_sign_len, old_app_sign, new_app_sign_len, new_app_sign};
  if (old_app_sign_len <= kAppSignFramingSize || !Usable(block)) {
    return call.Refuse(
        "old_app_sign_len = %d, old_app_sign = %p, new_app_sign_len = %p, new_app_sign = %p, \r\n",
        old_app_sign_len, old_app_sign, new_app_sign_len, new_app_sign);
  }
  return call.Run(Command::kAppConvertSign, block);
}
