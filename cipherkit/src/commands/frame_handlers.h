#pragma once

// The handlers as programs that link the library call them, and as the state machine calls them: each takes
// its command's frame, reads the block behind the head, runs the library's handler of the same name, stores
// the result code in `result` and sends the frame on with send_result_frame, exactly once. The frame may be
// gone when they return. A null frame gives -591 and nothing else.

#include <cstdint>

#include "cipherkit/linkage.h"
#include "pipeline/request_queue.h"

namespace cipherkit {

CIPHERKIT_BEGIN_EXPORTS

// These two return the result code, which decides where the device goes next; the others return 0.
int device_destroy(request_frame* frame);
/// Also stores the next-step code in `*kind`. The state is read where it is kept, so `state` is not.
int analyze_downlink_msg(request_frame* frame, uint32_t* kind, uint32_t state);

int user_logout(request_frame* frame);
int resource_check(request_frame* frame);
int emergency_status_set(request_frame* frame);
int basic_cipher_hash(request_frame* frame);
int basic_cipher_sign(request_frame* frame);
int basic_cipher_verify(request_frame* frame);
int get_ASDK_cert(request_frame* frame);
int get_PK_from_cert(request_frame* frame);
int verify_cert(request_frame* frame);
int generate_mac_for_sensitive_data(request_frame* frame);
int verify_mac_of_sensitive_data(request_frame* frame);
int get_uplink_msg_activate_requst(request_frame* frame);
int get_uplink_msg_channel_requst(request_frame* frame);
int get_uplink_msg_org_key_requst(request_frame* frame);
int get_uplink_msg_session_key_requst(request_frame* frame);

int talk_data_encrypt(request_frame* frame);
int talk_data_decrypt(request_frame* frame);
int talk_data_segment_encrypt(request_frame* frame);
int talk_data_segment_decrypt(request_frame* frame);
int talk_data_segment_encrypt_V2(request_frame* frame);
int talk_data_segment_decrypt_V2(request_frame* frame);
int local_data_sync_encrypt(request_frame* frame);
int local_data_sync_decrypt(request_frame* frame);
int local_data_encrypt(request_frame* frame);
int local_data_decrypt(request_frame* frame);
int local_data_stream_sync_encrypt(request_frame* frame);
int local_data_stream_sync_decrypt(request_frame* frame);
int org_data_sync_encrypt(request_frame* frame);
int org_data_sync_decrypt(request_frame* frame);
int org_data_encrypt(request_frame* frame);
int org_data_decrypt(request_frame* frame);

int get_uplink_msg_third_app_create_key(request_frame* frame);
int receive_downlink_msg_third_app_create_key(request_frame* frame);
int get_uplink_msg_third_app_apply_key(request_frame* frame);
int receive_downlink_msg_third_app_apply_key(request_frame* frame);
int get_uplink_msg_third_app_update_ACL(request_frame* frame);
int receive_downlink_msg_third_app_update_ACL(request_frame* frame);
int get_uplink_msg_third_app_apply_cert(request_frame* frame);
int receive_downlink_msg_third_app_apply_cert(request_frame* frame);
int third_app_cipher_head_generate(request_frame* frame);
int third_app_cipher_head_check(request_frame* frame);
int third_app_cipher_head_exchange(request_frame* frame);
int third_app_data_encrypt(request_frame* frame);
int third_app_data_decrypt(request_frame* frame);
int third_app_cipher_head_and_related_info_match_check(request_frame* frame);
int third_app_generate_sign(request_frame* frame);
int third_app_verify_sign(request_frame* frame);
int third_app_convert_sign(request_frame* frame);

CIPHERKIT_END_EXPORTS

}  // namespace cipherkit
