// Access control lists name an application key (HK) and the users who may fetch it:
//   ID list    an id_list_head, then a TID and a UID for each entry
//   HK index   4-byte length of the rest, 2-byte n, 00 08, n bytes of application ID, an 8-byte
//              diversifier, padding to a multiple of 4
//   HSeq       4-byte length, bytes of the application's choice, padding to a multiple of 4
//   MAC        of all that, under the centre's root LAK
// A stored ACL is followed by its CRC. The centre derives the HK from the HK index block.
// An application ID block is a 2-byte length, the ID, and padding to a multiple of 4.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"
#include "cipherkit/records.h"

struct id_list_head {
  uint8_t version;       ///< 2.
  uint8_t creator_only;  ///< 1: only the creator may update the ACL.
  uint8_t zero[2];
  uint8_t creator_tid[8];
  uint8_t creator_uid[8];
  uint8_t count[4];  ///< kEveryUser has no entries.
};

namespace cipherkit {
constexpr uint32_t kEveryUser = 0xFFFFFFFF;
}

CIPHERKIT_BEGIN_EXPORTS

/// These three read the piece's length field, which must be there. A length that does not fit 32
/// bits comes back as 0xFFFFFFFF.
uint32_t GetAppIDLen(const uint8_t* app_id);
uint32_t GetIDListLen(const uint8_t* id_list);
uint32_t GetHSeqLen(const uint8_t* hseq);
/// These three give 1 for a length that is not the piece's own.
int VerifyAppID(const uint8_t* app_id, uint32_t len);
int VerifyHSeq(const uint8_t* hseq, uint32_t len);
int VerifyHKIndex(const uint8_t* hk_index);
/// 1: under 24 bytes; 2: not its own length; 3: not version 2.
int VerifyIDList(const uint8_t* id_list, uint32_t len);

/// Measures an ACL without its CRC; any output may be null. Too short for: 1 the ID list's head,
/// 2 its entries, 3 the HK index block, 4 the rest.
int GetACLLenAndGetHKIndexHSeq(const uint8_t* acl, uint32_t available, uint32_t* acl_len, uint32_t* hk_offset,
                               uint32_t* hk_len, uint32_t* hseq_offset, uint32_t* hseq_len);

// The device. `request_number` may be null.

/// Writes 52 bytes more than the three pieces.
int CipProcV2_ASDK_AppGenACLReq(const device_record* device, const uint8_t* request_number,
                                const uint8_t* channel_version, const uint8_t* app_id, uint32_t app_id_len,
                                const uint8_t* id_list, uint32_t id_list_len, const uint8_t* hseq,
                                uint32_t hseq_len, const protected_key* ak, uint8_t* out, uint32_t* out_len);
/// Writes the stored ACL, `len` - 52 bytes.
int CipProcV2_ASDK_AppGenACLAck(const device_record* device, const uint8_t* answer, uint32_t len,
                                const protected_key* ak, uint8_t* stored_acl, uint32_t* stored_len);
/// Writes `stored_len` + 48 bytes.
int CipProcV2_ASDK_AppGetHKReq(const device_record* device, const uint8_t* request_number,
                               const uint8_t* channel_version, const uint8_t* stored_acl, uint32_t stored_len,
                               const protected_key* ak, uint8_t* out, uint32_t* out_len);
/// `hk_index` points into the answer.
int CipProcV2_ASDK_AppGetHKAck(const device_record* device, const uint8_t* answer, uint32_t len,
                               const protected_key* ek, const protected_key* ak, const uint8_t** hk_index,
                               uint32_t* hk_index_len, protected_key* hk);
/// A null `id_list` or `hseq` keeps the current one. Writes 52 bytes more than the three pieces.
int CipProcV2_ASDK_AppUpdateACLReq(const device_record* device, const uint8_t* request_number,
                                   const uint8_t* channel_version, const uint8_t* stored_acl,
                                   uint32_t stored_len, const uint8_t* id_list, uint32_t id_list_len,
                                   const uint8_t* hseq, uint32_t hseq_len, const protected_key* ak,
                                   uint8_t* out, uint32_t* out_len);
int CipProcV2_ASDK_AppUpdateACLAck(const device_record* device, const uint8_t* answer, uint32_t len,
                                   const protected_key* ak, uint8_t* stored_acl, uint32_t* stored_len);

// The centre. Keys are in KEK form. An answer is at most 72 bytes longer than its request; an ACL
// is at most 35 bytes longer than its ID list, application ID and HSeq, and 39 when stored.

int GenACL(uint32_t slot, void* session, const uint8_t* root_lak_handle, const uint8_t* id_list,
           uint32_t id_list_len, const uint8_t* hk_index, uint16_t hk_index_len, const uint8_t* diversifier,
           const uint8_t* hseq, uint32_t hseq_len, uint8_t* out, uint32_t* out_len);
int GenHKStore(uint32_t slot, void* session, const uint8_t* unused, const uint8_t* hk_index_block,
               uint32_t len, const uint8_t* root_hk, centre_key_record* out);

int CipProcV2_AKDC_AppGenACLProc(uint32_t slot, const uint8_t* request, uint32_t len, uint8_t status,
                                 const uint8_t* root_lak, const uint8_t* ak, const uint8_t* diversifier,
                                 uint8_t* out, uint32_t* out_len);
/// -535 unless the ID list admits the user of the request's channel flag.
int CipProcV2_AKDC_AppGetHKProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* root_hk,
                                const uint8_t* root_lak, const uint8_t* ek, const uint8_t* ak,
                                const centre_key_record* tk, uint8_t status, uint8_t* out, uint32_t* out_len);
int CipProcV2_AKDC_AppUpdateACLProc(uint32_t slot, const uint8_t* request, uint32_t len,
                                    const uint8_t* root_lak, const uint8_t* ak, uint8_t status, uint8_t* out,
                                    uint32_t* out_len);

/// Without a device message. The given ID list and HSeq are not checked.
int CipProcV2_AKDC_ServerGenACLProc(uint32_t slot, const uint8_t* app_id, uint32_t unused,
                                    const uint8_t* id_list, uint32_t id_list_len, const uint8_t* hseq,
                                    uint32_t hseq_len, const uint8_t* root_lak, const uint8_t* diversifier,
                                    uint8_t* stored_acl, uint32_t* stored_len);
int CipProcV2_AKDC_ServerGetHKProc(uint32_t slot, const uint8_t* stored_acl, uint32_t stored_len,
                                   const uint8_t* root_hk, const uint8_t* root_lak, uint8_t* hk);
/// Acts as the user with TID and UID zero, so a user's creator-only ACL gives -378.
int CipProcV2_AKDC_ServerUpdateACLProc(uint32_t slot, const uint8_t* stored_acl, uint32_t stored_len,
                                       const uint8_t* id_list, uint32_t id_list_len, const uint8_t* hseq,
                                       uint32_t hseq_len, const uint8_t* root_lak, uint8_t* out,
                                       uint32_t* out_len);

CIPHERKIT_END_EXPORTS
