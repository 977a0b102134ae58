#pragma once

// The library's handlers of all commands. Each runs on the control thread, in a state that serves it, with
// arguments that the exported call has checked, and returns the command's result code. What programs call,
// and the state machine too, are the handlers of the same names that take the frame (frame_handlers.h).

#include "cipherkit/linkage.h"
#include "pipeline/arguments.h"

namespace cipherkit {

struct NewHead;
struct OpenedHead;

// lifecycle.cpp
int user_logout(const NoArguments&);
int device_destroy(const DestroyArguments&);
int emergency_status_set(const ValueArguments&);

// resource_check.cpp
int resource_check(const InfoArguments&);

// basic_cipher.cpp
int basic_cipher_hash(const HashArguments&);
int basic_cipher_sign(const MessageArguments&);
int basic_cipher_verify(const VerifyArguments&);
int generate_mac_for_sensitive_data(const DataArguments&);
int verify_mac_of_sensitive_data(const VerifyArguments&);

// certificates.cpp
int get_ASDK_cert(const InfoArguments&);
int get_PK_from_cert(const MessageArguments&);
int verify_cert(const MessageArguments&);

// uplink.cpp
int get_uplink_msg_activate_requst(const InfoArguments&);
int get_uplink_msg_channel_requst(const InfoArguments&);
int get_uplink_msg_org_key_requst(const InfoArguments&);
int get_uplink_msg_session_key_requst(const InfoArguments&);

// downlink.cpp
int analyze_downlink_msg(const DownlinkArguments&);

// talk_data.cpp
int talk_data_encrypt(const DataArguments&);
int talk_data_decrypt(const DataArguments&);
int talk_data_segment_encrypt(const DataArguments&);
int talk_data_segment_decrypt(const DataArguments&);
int talk_data_segment_encrypt_V2(const DataArguments&);
int talk_data_segment_decrypt_V2(const DataArguments&);

// local_data.cpp
int local_data_sync_encrypt(const DataArguments&);
int local_data_sync_decrypt(const DataArguments&);
int local_data_encrypt(const DataArguments&);
int local_data_decrypt(const DataArguments&);
int local_data_stream_sync_encrypt(const StreamArguments&);
int local_data_stream_sync_decrypt(const StreamArguments&);

// org_data.cpp
int org_data_sync_encrypt(const OrgArguments&);
int org_data_sync_decrypt(const OrgArguments&);
int org_data_encrypt(const OrgArguments&);
int org_data_decrypt(const OrgArguments&);

// app_key_requests.cpp
int get_uplink_msg_third_app_create_key(const AclArguments&);
int get_uplink_msg_third_app_apply_key(const MessageArguments&);
int get_uplink_msg_third_app_update_ACL(const AclArguments&);
int get_uplink_msg_third_app_apply_cert(const MessageArguments&);

// app_key_answers.cpp
int receive_downlink_msg_third_app_create_key(const MessageArguments&);
int receive_downlink_msg_third_app_apply_key(const MessageArguments&);
int receive_downlink_msg_third_app_update_ACL(const MessageArguments&);
int receive_downlink_msg_third_app_apply_cert(const MessageArguments&);

// app_heads.cpp
int third_app_cipher_head_generate(const HeadArguments&);
int third_app_cipher_head_check(const HeadCheckArguments&);
int third_app_cipher_head_exchange(const HeadArguments&);
int third_app_cipher_head_and_related_info_match_check(const HeadArguments&);

// app_data.cpp
int third_app_data_encrypt(const DataArguments&);
int third_app_data_decrypt(const DataArguments&);

// app_signatures.cpp
int third_app_generate_sign(const DataArguments&);
int third_app_verify_sign(const VerifyArguments&);
int third_app_convert_sign(const MessageArguments&);

CIPHERKIT_BEGIN_EXPORTS

// Steps of the handlers above, for C callers; the handlers themselves call the C++ functions beside these.
// -521 for a missing pointer; what a step allocates is the caller's to free().

/// Replaces the index by a new one, leaving the old one to its owner.
int exchange_org_index_from_V1(uint32_t* index_len, uint8_t** index);
/// Tags are 1 and 2; a count below 1 gives no receivers. -521 for a list too long for a message.
int third_app_IDlist_malloc_and_set(uint32_t authorization_tag, int receiver_count,
                                    const acl_receiver* receivers, uint8_t** list, uint32_t* list_len);
/// The material is 64 bytes: wrap IV (a fresh one), data key, MAC key and data IV; the check block 16.
int third_app_cipher_head_decrypt_old_head(const uint8_t* head, uint32_t head_len, uint8_t* material,
                                           uint8_t* check_block);
/// Wraps that material and check block under a head of the kind; `head` has room for it.
int third_app_cipher_head_encrypt_new_head(uint32_t kind, const uint8_t* info, uint32_t info_len,
                                           const uint8_t* material, const uint8_t* check_block, uint8_t* head,
                                           uint32_t* head_len);
/// Copies the signature's 32-byte digest.
int third_app_get_hash_of_appsignV2(const uint8_t* sign, uint32_t sign_len, uint8_t* digest);

CIPHERKIT_END_EXPORTS

}  // namespace cipherkit
