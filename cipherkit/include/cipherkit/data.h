#pragma once

/// Encryption of conversation, local and organisation data. cipherkit.h has the rules that all
/// calls share. Every segment but the last is a multiple of 16 bytes, in both directions. A
/// decryption call writes at most as many bytes as it is given, and finds its key through the
/// ciphertext: it reads no session ID, tag or TID. Altered data gives -445, an altered MAC -448.

#include "cipherkit/host_types.h"
#include "cipherkit/linkage.h"

CIPHERKIT_BEGIN_EXPORTS

/// Encrypts under the conversation's session key or, when the device has none, under its emergency
/// key. Writes at most plain_data_len + sessionID_len + 211 bytes. States 2 and 3.
int lib_so_talk_data_encrypt(int sessionID_len, const void* sessionID, int plain_data_len,
                             const void* p_plain_data, uint32_t* p_cipher_data_len, void* p_cipher_data,
                             int* err);

/// A session key that is missing, or missing in the needed version, gives -446 (format 1: mostly
/// -571): fetch the key and try again.
int lib_so_talk_data_decrypt(int sessionID_len, const void* sessionID, int cipher_data_len,
                             const void* p_cipher_data, uint32_t* p_plain_data_len, void* p_plain_data,
                             int* err);

/// The joined outputs are one ciphertext of lib_so_talk_data_encrypt, whose bound holds for each.
int lib_so_talk_data_segment_encrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                     int sessionID_len, const void* sessionID, int plain_data_len,
                                     const void* p_plain_data, uint32_t* p_cipher_data_len,
                                     void* p_cipher_data, int* err);

/// The first segment must hold the key head and the 32 bytes behind it (format 1: 64).
int lib_so_talk_data_segment_decrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                     int sessionID_len, const void* sessionID, int cipher_data_len,
                                     const void* p_cipher_data, uint32_t* p_plain_data_len,
                                     void* p_plain_data, int* err);

/// Keeps the key head apart: the first segment writes at most sessionID_len + 115 bytes of head,
/// and each segment at most plain_data_len + 96 of data. Format 2 only (-502).
int lib_so_talk_data_segment_encrypt_V2(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                        int sessionID_len, const void* sessionID, int plain_data_len,
                                        const void* p_plain_data, uint32_t* p_cipher_head_len,
                                        void* p_cipher_head, uint32_t* p_cipher_data_len, void* p_cipher_data,
                                        int* err);
int lib_so_talk_data_segment_decrypt_V2(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                        int sessionID_len, const void* sessionID, int cipher_head_len,
                                        const void* p_cipher_head, int cipher_data_len,
                                        const void* p_cipher_data, uint32_t* p_plain_data_len,
                                        void* p_plain_data, int* err);

/// Encrypts under the user's local protection key, which comes with the channel (-512 without it).
/// Writes at most plain_data_len + 224 bytes. States 2 and 3.
int lib_so_local_data_sync_encrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                   int plain_data_len, const void* p_plain_data, uint32_t* p_cipher_data_len,
                                   void* p_cipher_data, int* err);

/// The first segment must hold 160 bytes or more. Another user's data gives -585.
int lib_so_local_data_sync_decrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                   int cipher_data_len, const void* p_cipher_data, uint32_t* p_plain_data_len,
                                   void* p_plain_data, int* err);

/// The same ciphertext, with the same bound, for data of unknown length. `segment_flag` is 0 for
/// all at once, 1 first, 2 middle, 3 last; `segment_current` starts anywhere and counts up. The
/// last call may be empty.
int lib_so_local_data_stream_sync_encrypt(uint32_t segment_ID, uint32_t segment_flag,
                                          uint32_t segment_current, int plain_data_len,
                                          const void* p_plain_data, uint32_t* p_cipher_data_len,
                                          void* p_cipher_data, int* err);

/// After an empty last call `*p_plain_data_len`, read as a signed number, is negative: drop that
/// many padding bytes from the end of the plaintext already received.
int lib_so_local_data_stream_sync_decrypt(uint32_t segment_ID, uint32_t segment_flag,
                                          uint32_t segment_current, int cipher_data_len,
                                          const void* p_cipher_data, uint32_t* p_plain_data_len,
                                          void* p_plain_data, int* err);

/// Encrypts under the key of the organisation `p_tag` (at most 65535 bytes) of tenant `TID`, and
/// waits for the result. Writes at most plain_data_len + tag_len + 223 bytes. State 3.
int lib_so_org_data_sync_encrypt_request(int plain_data_len, const void* p_plain_data, int tag_len,
                                         const void* p_tag, int TID_len, const void* TID,
                                         uint32_t* cipher_data_len, void* cipher_data, int* err);

/// A missing key gives -561 and a missing version -573: fetch the key and try again.
int lib_so_org_data_sync_decrypt_request(int cipher_data_len, const void* p_cipher_data, int tag_len,
                                         const void* p_tag, int TID_len, const void* TID,
                                         uint32_t* plain_data_len, void* plain_data, int* err);

/// The four asynchronous calls copy their input and return at once: 0 when `callback` will be
/// called, else -521, -513 or, without memory, -1. Their queue has no bound. The local ones share
/// their segment IDs with lib_so_local_data_sync_encrypt and lib_so_local_data_sync_decrypt.
int lib_so_local_data_encrypt_request(uint64_t context, data_result_callback callback, uint32_t segment_ID,
                                      uint32_t segment_total, uint32_t segment_current, int plain_data_len,
                                      const void* p_plain_data);
int lib_so_local_data_decrypt_request(uint64_t context, data_result_callback callback, uint32_t segment_ID,
                                      uint32_t segment_total, uint32_t segment_current, int cipher_data_len,
                                      const void* p_cipher_data);
int lib_so_org_data_encrypt_request(uint64_t context, org_data_result_callback callback, int plain_data_len,
                                    const void* p_plain_data, int tag_len, const void* p_tag, int TID_len,
                                    const void* TID);
int lib_so_org_data_decrypt_request(uint64_t context, org_data_result_callback callback, int cipher_data_len,
                                    const void* p_cipher_data, int tag_len, const void* p_tag, int TID_len,
                                    const void* TID);

CIPHERKIT_END_EXPORTS
