#pragma once

/// Keys, data and signatures of the host's other applications. cipherkit.h has the rules that all
/// calls share. Cipher heads and data need state 2 or 3, everything else state 3.
///
/// An application key is named by an access control list (ACL), which the key centre issues and the
/// application keeps. No request is longer than 65535 bytes (-521). Any answer may destroy the
/// device: the code is then -510, and `ACL` gets the 52-byte report for the centre. An answer is
/// taken once, for a request that waits for it (else -559); -1 says that its keys could not be
/// stored, and serve only until the process ends.

#include "cipherkit/host_types.h"
#include "cipherkit/linkage.h"

CIPHERKIT_BEGIN_EXPORTS

/// Asks for a new key and its ACL. Tag 1 lets only the creator change the ACL, tag 2 anyone.
/// `creater_info` holds the application's ID and, optionally, a text that the ACL will carry.
/// No receivers means everyone. Writes at most info_1_len + info_2_len + 16 * receiver_num + 88
/// bytes.
int lib_so_third_app_create_key_uplink_msg(uint32_t authorization_tag, const info_record* creater_info,
                                           int receiver_num, const acl_receiver* receiver_info,
                                           uint32_t* uplink_msg_len, void* uplink_msg, int* err);

/// Writes the ACL: at most `downlink_msg_len` bytes. The key itself has to be applied for.
int lib_so_third_app_create_key_downlink_msg(int downlink_msg_len, const void* downlink_msg,
                                             uint32_t* ACL_len, void* ACL, int* err);

/// Asks for the key of the ACL in the first pair; -535 for a user whom it does not list. Writes
/// info_1_len + 48 bytes.
int lib_so_third_app_apply_key_uplink_msg(const info_record* request_info, uint32_t* uplink_msg_len,
                                          void* uplink_msg, int* err);

/// Stores the key. `ACL` only ever gets a destroy report.
int lib_so_third_app_apply_key_downlink_msg(int downlink_msg_len, const void* downlink_msg, uint32_t* ACL_len,
                                            void* ACL, int* err);

/// Asks for an ACL of the same key with a new tag, text (the first pair, may be empty) and
/// receivers. Writes at most old_ACL_len + info_1_len + 16 * receiver_num + 83 bytes.
int lib_so_third_app_update_ACL_uplink_msg(int old_ACL_len, const void* old_ACL,
                                           uint32_t new_authorization_tag, const info_record* creater_info,
                                           int receiver_num, const acl_receiver* receiver_info,
                                           uint32_t* uplink_msg_len, void* uplink_msg, int* err);

/// Writes the new ACL: at most `downlink_msg_len` bytes.
int lib_so_third_app_update_ACL_downlink_msg(int downlink_msg_len, const void* downlink_msg,
                                             uint32_t* ACL_len, void* ACL, int* err);

/// Asks for the user's certificates and private keys. Writes 56 bytes.
int lib_so_apply_ECC_key_request(uint32_t* uplink_msg_len, void* uplink_msg, int* err);
int lib_so_apply_ECC_key_response(int downlink_msg_len, const void* downlink_msg, int* err);

/// Makes a cipher head: fresh data keys, wrapped for those who may read.
///   type  readers                       related_info              largest head
///   1     the members of an ACL         the ACL                   related_info_len + 111
///   2     one user                      an encryption certificate 544
///   3     this device                   nothing                   112
///   4     a conversation                the session ID            related_info_len + 115
///   5     the emergency key's holders   the application's ID      related_info_len + 127
int lib_so_third_cipher_head_generate(uint32_t key_head_type, uint32_t related_info_len,
                                      const void* related_info, uint32_t* cipher_head_len, void* cipher_head,
                                      int* err);

/// Checks the head's CRC (-586) and tells its type.
int lib_so_third_cipher_head_check(int cipher_head_len, const void* cipher_head, uint32_t* head_type,
                                   int* err);

/// Wraps the data keys of a head that this device can open for other readers; the data stays as it
/// is. Types and sizes as above. The `unused` parameters are not read.
int lib_so_third_app_cipher_head_exchange(int old_cipher_head_len, const void* old_cipher_head,
                                          uint32_t unused_len, const void* unused, uint32_t key_head_type,
                                          uint32_t related_info_len, const void* related_info,
                                          uint32_t* new_cipher_head_len, void* new_cipher_head, int* err);

/// Succeeds when the head was made for the key of the ACL `related_info`; else -589.
int lib_so_third_app_cipher_head_and_related_info_match_check(int cipher_head_len, const void* cipher_head,
                                                              int related_info_len, const void* related_info,
                                                              int* err);

/// Encrypts under a head that this device can open, but not one of type 4 (-577). To write for
/// another user, encrypt under type 3 and exchange the head. Every segment but the last is a
/// multiple of 16 bytes. Writes at most plain_data_len + 96 bytes, without the head.
int lib_so_third_app_Data_Encrypt(int cipher_head_len, const void* cipher_head, uint32_t segment_ID,
                                  uint32_t segment_total, uint32_t segment_current, int plain_data_len,
                                  const void* p_plain_data, uint32_t* p_cipher_data_len, void* p_cipher_data,
                                  int* err);

/// Every segment is a multiple of 16 bytes, the first at least 32. Writes at most
/// `cipher_data_len` bytes.
int lib_so_third_app_Data_Decrypt(int cipher_head_len, const void* cipher_head, uint32_t segment_ID,
                                  uint32_t segment_total, uint32_t segment_current, int cipher_data_len,
                                  const void* p_cipher_data, uint32_t* p_plain_data_len, void* p_plain_data,
                                  int* err);

/// Signs with the user's key. Every segment but the last is a multiple of 64 bytes; the last
/// writes 452 bytes, the signer's certificate included.
int lib_so_third_app_generate_application_sign(uint32_t segment_ID, uint32_t segment_total,
                                               uint32_t segment_current, int data_len, const void* data,
                                               uint32_t* app_sign_len, void* app_sign, int* err);

/// The last segment checks `app_sign`. Any certified user passes: the signer's TID and UID are the
/// big-endian numbers at its bytes 12 and 20.
int lib_so_third_app_verify_application_sign(uint32_t segment_ID, uint32_t segment_total,
                                             uint32_t segment_current, int data_len, const void* data,
                                             uint32_t app_sign_len, const void* app_sign, int* err);

/// Verifies a signature and signs the same digest as the current user. Writes 452 bytes.
int lib_so_third_app_convert_application_sign(int old_app_sign_len, const void* old_app_sign,
                                              uint32_t* new_app_sign_len, void* new_app_sign, int* err);

CIPHERKIT_END_EXPORTS
