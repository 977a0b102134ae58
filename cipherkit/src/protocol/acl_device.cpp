#include "cipherkit/protocol/device_flows.h"
#include "protocol/acl_format.h"
#include "protocol/channel_messages.h"

using namespace cipherkit;

int CipProcV2_ASDK_AppGenACLReq(const device_record* device, const uint8_t* request_number,
                                const uint8_t* channel_version, const uint8_t* app_id, uint32_t app_id_len,
                                const uint8_t* id_list, uint32_t id_list_len, const uint8_t* hseq,
                                uint32_t hseq_len, const protected_key* ak, uint8_t* out, uint32_t* out_len) {
  if (VerifyAppID(app_id, app_id_len) != 0) return kErrBadAppId;
  if (VerifyIDList(id_list, id_list_len) != 0) return kErrBadIdList;
  if (VerifyHSeq(hseq, hseq_len) != 0) return kErrBadLength;
  return WriteRequest(kGenAclRequest, {*device, request_number, channel_version, *ak},
                      {{app_id, app_id_len}, {id_list, id_list_len}, {hseq, hseq_len}}, out, out_len);
}

int CipProcV2_ASDK_AppGenACLAck(const device_record* device, const uint8_t* answer, uint32_t len,
                                const protected_key* ak, uint8_t* stored_acl, uint32_t* stored_len) {
  ByteReader in(answer, len);
  in.Record<AnswerStart<V2>>();
  const auto acl = ReadAcl(in);
  if (!acl) return kErrAclDamaged;
  if (in.left() != kMacSize) return kErrBadLength;
  if (const int error = CheckAnswerMac(*device, *ak, {answer, len})) return error;

  ByteWriter writer(stored_acl);
  writer.Put(acl->whole);
  writer.PutCrc();
  *stored_len = writer.size();
  return 0;
}

int CipProcV2_ASDK_AppGetHKReq(const device_record* device, const uint8_t* request_number,
                               const uint8_t* channel_version, const uint8_t* stored_acl, uint32_t stored_len,
                               const protected_key* ak, uint8_t* out, uint32_t* out_len) {
  const auto acl = ReadStoredAcl(stored_acl, stored_len);
  if (!acl) return kErrAclDamaged;
  return WriteRequest(kGetHkRequest, {*device, request_number, channel_version, *ak}, {acl->whole}, out,
                      out_len);
}

int CipProcV2_ASDK_AppGetHKAck(const device_record* device, const uint8_t* answer, uint32_t len,
                               const protected_key* ek, const protected_key* ak, const uint8_t** hk_index,
                               uint32_t* hk_index_len, protected_key* hk) {
  ByteReader in(answer, len);
  in.Record<AnswerStart<V2>>();
  const uint8_t* block_start = in.position();
  in.Counted<uint32_t>();
  const Piece block = in.Since(block_start);
  const auto* key = in.Record<down_key_block>();
  if (!key || in.left() != kMacSize) return kErrBadLength;
  if (const int error = CheckAnswerMac(*device, *ak, {answer, len})) return error;

  const ClearKey transport_key(*device, *ek);
  if (!transport_key) return kErrCrcMismatch;
  if (ASDKDownKeyAndLocalEncV2(device, transport_key.bytes(), key, hk) != 0) return kErrDownKeyOpen;
  *hk_index = block.data;
  *hk_index_len = block.size;
  return 0;
}

int CipProcV2_ASDK_AppUpdateACLReq(const device_record* device, const uint8_t* request_number,
                                   const uint8_t* channel_version, const uint8_t* stored_acl,
                                   uint32_t stored_len, const uint8_t* id_list, uint32_t id_list_len,
                                   const uint8_t* hseq, uint32_t hseq_len, const protected_key* ak,
                                   uint8_t* out, uint32_t* out_len) {
  const auto acl = ReadStoredAcl(stored_acl, stored_len);
  if (!acl) return kErrAclDamaged;
  if (!acl->MayBeUpdatedBy(device->tid, device->uid)) return kErrNotAclCreator;
  if (id_list && VerifyIDList(id_list, id_list_len) != 0) return kErrBadIdList;
  if (hseq && VerifyHSeq(hseq, hseq_len) != 0) return kErrBadLength;

  const AclChanges changes = {id_list != nullptr, hseq != nullptr, {}};
  return WriteRequest(kUpdateAclRequest, {*device, request_number, channel_version, *ak},
                      {{BytesOf(changes), sizeof changes},
                       acl->whole,
                       {id_list, id_list ? id_list_len : 0},
                       {hseq, hseq ? hseq_len : 0}},
                      out, out_len);
}

int CipProcV2_ASDK_AppUpdateACLAck(const device_record* device, const uint8_t* answer, uint32_t len,
                                   const protected_key* ak, uint8_t* stored_acl, uint32_t* stored_len) {
  return CipProcV2_ASDK_AppGenACLAck(device, answer, len, ak, stored_acl, stored_len);
}
