#pragma once

/// Start-up, the device's life cycle, its messages to and from the key centre, and its hashes,
/// signatures and certificates. cipherkit.h has the rules that all calls share.

#include "cipherkit/host_types.h"
#include "cipherkit/linkage.h"

CIPHERKIT_BEGIN_EXPORTS

/// Works at any time.
const char* lib_get_version_string();

/// Starts the library's threads, which run until the process ends, and loads the stored keys; a
/// failing read only means "not activated". Selects ciphertext format 2 and forgets the status
/// callback. Install the authority's public key (`gCAPKV2`) first. Gives -521 for a null callback
/// and -520 when a thread does not start. After a success, further calls do nothing.
int lib_so_init(storage_callbacks callbacks, int* err);

/// A null callback ends the reports.
int lib_so_status_report_regist(status_report_callback callback, int* err);

/// Selects the format of new conversation ciphertexts: 2, or 1, which has no MAC. Else -503.
int lib_so_encrypt_protocal_version_sellect(int version, int* err);

/// Drops the user's keys from memory and falls back to state 1. Storage stays: resource checks 1
/// and 6 lead back to state 3.
int lib_so_logout(int* err);

/// Wipes the device's keys for good. Type 1 does so on the host's word, type 2 on the key centre's
/// `destroy_cmd`. The report for the centre has at most 52 bytes. The code -1 says that memory is
/// wiped but storage could not be written.
int lib_so_destroy(uint32_t destroy_type, uint32_t destroy_cmd_len, const void* destroy_cmd,
                   uint32_t* destroy_report_len, void* destroy_report, int* err);

/// Tells whether something is there and usable: -561 a missing key, -562 a disabled one.
///   1  the device: UID, device number, activation information, TID. -511 for another user, -509
///      for another device number; success leads from state 1 to 2
///   2  the user's local protection key (ULPK): UID, TID. -512 when it is missing
///   3  an organisation key: organisation ID, TID
///   4  a session key: session ID
///   5  an application key: its ACL
///   6  the channel: nothing, but `info` must not be null. Success leads from state 2 to 3
///   7  the user's certificates: UID, TID
int lib_so_resource_status_check(int check_type, const info_record* info, int* err);
int lib_so_ULPK_status_check(int UID_len, const void* UID, int TID_len, const void* TID, int* err);
int lib_so_channel_status_check(int* err);

/// 1 encrypts conversations under emergency keys even where a session key is held; 2 ends that.
int lib_so_emergency_status_set(uint32_t emergency_status, int* err);

/// Builds a request for the host to carry to the key centre. Any other `msg_type` gives -550.
///   1  activation: UID, device number, caller information, TID. Falls back to state 1, and drops
///      all keys if the device number has changed. At most info_3_len + 303 bytes
///   3  channel (state 2 or 3): nothing, but `info` must not be null. 696 bytes
///   5  organisation key (state 3): organisation ID, TID. At most info_1_len + 75 bytes
///   7  session key (state 3): session ID. At most info_1_len + 63 bytes
/// A key request asks for the version that a decryption last missed, else for the current one.
int lib_so_get_uplink_msg(int msg_type, const info_record* info, uint32_t* uplink_msg_len, void* uplink_msg,
                          int* err);

/// Takes a message of the key centre. `*downlink_msg_type` becomes the request's `msg_type` + 1, 11
/// for a destroy command or 0. When the message destroys the device, the code is -510 and
/// `destroy_report` gets at most 52 bytes for the centre. An answer is taken once, for a request
/// that waits for it (else -559). The code -1 says that what it brought could not be stored: an
/// activation has to be repeated, keys serve only until the process ends.
int lib_so_receive_downlink_msg(int downlink_msg_len, const void* downlink_msg, uint32_t* downlink_msg_type,
                                uint32_t* destroy_report_len, void* destroy_report, int* err);

/// Writes the first `hash_len` bytes (1 to 32) of the SM3 digest.
int lib_so_cal_hash(int data_len, const void* data, uint32_t hash_len, void* hash, int* err);

/// Signs the bare SM3 digest (no identity digest) with the device's SM2 key: 64 bytes, r then s.
int lib_so_cal_sign(int data_len, const void* data, uint32_t* sign_len, void* sign, int* err);

/// Checks such a signature against a 64-byte public key, X then Y; -542 when it fails.
int lib_so_verify_sign(int data_len, const void* data, int sign_len, const void* sign, int PK_len,
                       const void* PK, int* err);

/// `info` holds UID and TID. Types 1 and 2 give the user's encryption and sign certificate (316
/// bytes with their issuer's), type 3 the centre's sign certificate (152 bytes).
int lib_so_get_cert(uint32_t cert_type, const info_record* info, uint32_t* cert_len, void* cert, int* err);

/// Verifies a centre's, device's or user's certificate and writes its 64-byte public key.
int lib_so_get_PK_From_cert(int cert_len, const void* cert, uint32_t* PK_len, void* PK, int* err);

/// Verifies a user's certificate up to the authority. The `unused` parameters are not read.
int lib_so_verify_cert(int cert_len, const void* cert, uint32_t unused_len, const void* unused, int* err);

/// Binds data to this device. Every segment but the last is a multiple of 64 bytes; the last
/// writes 60 bytes. Generation and verification share their segment IDs.
int lib_so_generate_mac_for_sensitive_data(uint32_t segment_ID, uint32_t segment_total,
                                           uint32_t segment_current, int data_len, const void* data,
                                           uint32_t* mac_len, void* mac_data, int* err);

/// The last segment checks `mac_data`: such a MAC, or the centre's 112-byte signature.
int lib_so_verify_mac_of_sensitive_data(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                        int data_len, const void* data, uint32_t mac_len,
                                        const void* mac_data, int* err);

CIPHERKIT_END_EXPORTS
