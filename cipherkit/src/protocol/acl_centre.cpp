/*
 * Creates, checks and updates ACLs on the centre's side, and derives the HK that belongs to an
 * ACL's HK index block. The App functions parse a request that ends in a MAC and build a MACed
 * answer; the Server functions work on the stored form, which is written with a CRC behind the
 * ACL. Both describe the ACL as an AclContent, which AppendAcl lays out and MACs under the root
 * LAK. An ACL that comes in has its own MAC checked before an HK is derived from it or a new ACL
 * is written.
 */
#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/centre_flows.h"
#include "protocol/acl_format.h"
#include "protocol/key_wrapping.h"
#include "protocol/slot_key.h"
#include "protocol/versions.h"

using namespace cipherkit;

namespace {

using Key = const uint8_t*;

/// What an ACL is made from.
struct AclContent {
  // The pieces only point at their bytes, so the request, old ACL or caller's buffers behind them
  // must outlive this struct.
  Piece id_list;
  Piece hk_index;
  const uint8_t* diversifier;
  Piece hseq;

  uint64_t HSeqOffset() const {
    // HSeq starts on a multiple of 4 from the ACL's first byte: if the parts before it take 45
    // bytes, it starts at 48 after three zeros.
    return RoundUp(sizeof(HkIndexHead) + id_list.size + hk_index.size + kDiversifierSize, 4);
  }
  // Includes the ACL's own MAC but not the CRC of the stored form. It must match what WriteAcl
  // puts out, as AppendAcl reserves exactly this much.
  uint64_t Size() const { return HSeqOffset() + hseq.size + kMacSize; }
};

void WriteAcl(const AclContent& content, Key root_lak, uint8_t* out) {
  ByteWriter writer(out);
  writer.Put(content.id_list);
  auto& head = writer.Add<HkIndexHead>();
  // Counts what follows this field up to HSeq, padding included. With an ID list of 20 bytes, HSeq
  // at 48 and a field of 4 bytes, it is 24.
  StoreBig<uint32_t>(content.HSeqOffset() - content.id_list.size - sizeof head.rest_length, head.rest_length);
  StoreBig<uint16_t>(content.hk_index.size, head.index_length);
  StoreBig<uint16_t>(kDiversifierSize, head.diversifier_length);
  writer.Put(content.hk_index);
  writer.Put({content.diversifier, kDiversifierSize});
  writer.ZerosUpTo(content.HSeqOffset());
  writer.Put(content.hseq);
  writer.PutMac(root_lak);
}

// The app ID starts with its length as two big-endian bytes: 00 10 means that 16 bytes of index
// follow at offset 2.
Piece IndexOf(const uint8_t* app_id) { return {app_id + 2, make16_big(app_id)}; }

/// The content after an update; a piece without data stays as it is. The HK index block is kept,
/// and with it the HK. Nothing when that block is shorter than its index length says.
std::optional<AclContent> Updated(const acl_block& acl, Piece id_list, Piece hseq) {
  ByteReader in(acl.hk_index_block.data, acl.hk_index_block.size);
  const auto* head = in.Record<HkIndexHead>();
  if (!head) return std::nullopt;
  const Piece index = in.Take(make16_big(head->index_length));
  const Piece diversifier = in.Take(kDiversifierSize);
  // One check after both reads is enough, and it must come before the pieces are used.
  if (!in.ok()) return std::nullopt;
  // A null pointer, not a size of 0, means "keep the old piece". The result still points into
  // `acl` for whatever was kept.
  return AclContent{id_list.data ? id_list : acl.id_list, index, diversifier.data,
                    hseq.data ? hseq : acl.hseq};
}

int CheckMac(uint32_t slot, Key key_in_kek_form, Piece data) {
  return WithSlotKey(slot, key_in_kek_form,
                     [&](Key key) { return EndsWithMac(data.data, data.size, key) ? kOk : kErrMacMismatch; });
}

// Has to be the last step on a message, once everything that the MAC must cover is in place.
int Finish(uint32_t slot, Key ak, MessageWriter<V2>& writer) {
  return WithSlotKey(slot, ak, [&](Key key) {
    writer.FinishWithMac(key);
    return kOk;
  });
}

int AppendAcl(uint32_t slot, Key root_lak, const AclContent& content, ByteWriter& writer) {
  return WithSlotKey(slot, root_lak, [&](Key key) {
    // WriteAcl starts a writer of its own on the reserved bytes, so the padding offset counts from
    // the ACL's start and not from that of the message around it.
    WriteAcl(content, key, writer.Reserve(content.Size()));
    return kOk;
  });
}

int AnswerWithAcl(uint32_t slot, Key root_lak, Key ak, const AnswerStart<V2>& start,
                  const AclContent& content, MessageWriter<V2> writer) {
  // Checked before anything is written. The answer carries two MACs: the ACL's own, already part
  // of Size(), and the message's, added here.
  if (sizeof start + content.Size() + kMacSize > kMaxMessageSize) return kErrBadLength;
  writer.Add<AnswerStart<V2>>() = start;
  // The ACL has to be complete, with its MAC under the root LAK, before Finish computes the outer
  // MAC under `ak`.
  if (const int error = AppendAcl(slot, root_lak, content, writer)) return error;
  return Finish(slot, ak, writer);
}

int WriteStoredAcl(uint32_t slot, Key root_lak, const AclContent& content, uint8_t* out, uint32_t* out_len) {
  ByteWriter writer(out);
  if (const int error = AppendAcl(slot, root_lak, content, writer)) return error;
  // The CRC goes behind the ACL's MAC and counts towards `out_len`, which is set only on success.
  writer.PutCrc();
  *out_len = writer.size();
  return 0;
}

int DeriveHk(uint32_t slot, Key root_hk, const acl_block& acl, centre_key_record& hk) {
  return GenHKStore(slot, nullptr, nullptr, acl.hk_index_block.data, acl.hk_index_block.size, root_hk, &hk);
}

}  // namespace

int GenACL(uint32_t slot, void*, const uint8_t* root_lak_handle, const uint8_t* id_list, uint32_t id_list_len,
           const uint8_t* hk_index, uint16_t hk_index_len, const uint8_t* diversifier, const uint8_t* hseq,
           uint32_t hseq_len, uint8_t* out, uint32_t* out_len) {
  if (!OpenSession(slot) || !root_lak_handle) return kErrMacComputation;
  const AclContent content = {
      {id_list, id_list_len}, {hk_index, hk_index_len}, diversifier, {hseq, hseq_len}};
  // The key goes to WriteAcl as it is, without the WithSlotKey step that AppendAcl takes. The
  // output has no CRC.
  WriteAcl(content, root_lak_handle, out);
  *out_len = static_cast<uint32_t>(content.Size());
  return 0;
}

int GenHKStore(uint32_t slot, void*, const uint8_t*, const uint8_t* hk_index_block, uint32_t len,
               const uint8_t* root_hk, centre_key_record* out) {
  *out = {};
  const SlotKey root(slot, root_hk);
  if (!root) return kErrSlotKeyImport;
  Secret<kBlockSize> hk;
  // The HK is the MAC of the whole HK index block under the root key, so it need not be stored:
  // the same block and root give the same HK again. Changing a byte of the block changes the HK.
  if (CipAlgo_ASDK_MAC(hk_index_block, len, root.bytes(), hk.bytes) != 0) return kErrMacComputation;
  return SealKeyRecord(slot, hk.bytes, CheckIv::kRandom, *out) ? kOk : kErrNoRandom;
}

int CipProcV2_AKDC_AppGenACLProc(uint32_t slot, const uint8_t* request, uint32_t len, uint8_t status,
                                 const uint8_t* root_lak, const uint8_t* ak, const uint8_t* diversifier,
                                 uint8_t* out, uint32_t* out_len) {
  ByteReader in(request, len);
  const auto* start = in.Record<RequestStart<V2>>();
  const Piece app_id = ReadAppId(in);
  const Piece id_list = ReadIdList(in);
  const Piece hseq = ReadHSeq(in);
  // Exactly the MAC must be left, so stray bytes between HSeq and the MAC are refused. This one
  // check also covers the reads above, so `start` and the pieces are used only after it.
  if (!in.ok() || in.left() != kMacSize) return kErrBadLength;
  if (const int error = CheckMac(slot, ak, {request, len})) return error;
  // The app ID itself, without its length bytes, becomes the HK index.
  return AnswerWithAcl(slot, root_lak, ak, Answering(*start, status),
                       {id_list, IndexOf(app_id.data), diversifier, hseq}, {kGenAclAnswer, out, out_len});
}

int CipProcV2_AKDC_AppGetHKProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* root_hk,
                                const uint8_t* root_lak, const uint8_t* ek, const uint8_t* ak,
                                const centre_key_record* tk, uint8_t status, uint8_t* out,
                                uint32_t* out_len) {
  ByteReader in(request, len);
  const auto* start = in.Record<RequestStart<V2>>();
  const auto acl = ReadAcl(in);
  if (!acl) return kErrAclDamaged;
  const uint64_t answer_size =
      sizeof(AnswerStart<V2>) + acl->hk_index_block.size + sizeof(down_key_block) + kMacSize;
  // The whole answer is sized up front, because the HK index block copied into it has a length
  // that comes from the request.
  if (in.left() != kMacSize || answer_size > kMaxMessageSize) return kErrBadLength;
  if (const int error = CheckMac(slot, ak, {request, len})) return error;
  // The MAC under `ak` covers the request; this one shows that the ACL inside it was made under
  // the root LAK. The ID list means something only after both.
  if (const int error = CheckMac(slot, root_lak, acl->whole)) return error;
  if (!acl->Admits(start->flag.tid, start->flag.uid)) return kErrNotInIdList;

  centre_key_record hk;
  if (const int error = DeriveHk(slot, root_hk, *acl, hk)) return error;
  MessageWriter<V2> writer(kGetHkAnswer, out, out_len);
  writer.Add<AnswerStart<V2>>() = Answering(*start, status);
  writer.Put(acl->hk_index_block);
  // The block is reserved in the message and filled in place, so this has to come before Finish
  // adds the MAC.
  if (AKDCPreKeyDown(slot, nullptr, nullptr, tk->key, ek, &hk, &writer.Add<down_key_block>()) != 0) {
    return kErrDownKeyBuild;
  }
  return Finish(slot, ak, writer);
}

int CipProcV2_AKDC_AppUpdateACLProc(uint32_t slot, const uint8_t* request, uint32_t len,
                                    const uint8_t* root_lak, const uint8_t* ak, uint8_t status, uint8_t* out,
                                    uint32_t* out_len) {
  ByteReader in(request, len);
  const auto* start = in.Record<RequestStart<V2>>();
  const auto* changes = in.Record<AclChanges>();
  const auto acl = ReadAcl(in);
  if (!acl) return kErrAclDamaged;
  // The new pieces follow the ACL in a fixed order, ID list first, and are read only for a flag of
  // exactly 1. With a flag of 2, an attached list stays unread and the length check below refuses
  // the request. A piece not read has no data, which tells Updated to keep the old one.
  const Piece id_list = changes->new_id_list == 1 ? ReadIdList(in) : Piece{};
  const Piece hseq = changes->new_hseq == 1 ? ReadHSeq(in) : Piece{};
  if (!in.ok() || in.left() != kMacSize) return kErrBadLength;
  const auto content = Updated(*acl, id_list, hseq);
  if (!content) return kErrAclDamaged;
  if (const int error = CheckMac(slot, ak, {request, len})) return error;
  if (const int error = CheckMac(slot, root_lak, acl->whole)) return error;
  // Stricter than fetching the HK: being admitted by the ID list is not enough to change the ACL.
  if (!acl->MayBeUpdatedBy(start->flag.tid, start->flag.uid)) return kErrNotAclCreator;
  return AnswerWithAcl(slot, root_lak, ak, Answering(*start, status), *content,
                       {kUpdateAclAnswer, out, out_len});
}

int CipProcV2_AKDC_ServerGenACLProc(uint32_t slot, const uint8_t* app_id, uint32_t, const uint8_t* id_list,
                                    uint32_t id_list_len, const uint8_t* hseq, uint32_t hseq_len,
                                    const uint8_t* root_lak, const uint8_t* diversifier, uint8_t* stored_acl,
                                    uint32_t* stored_len) {
  const AclContent content = {{id_list, id_list_len}, IndexOf(app_id), diversifier, {hseq, hseq_len}};
  return WriteStoredAcl(slot, root_lak, content, stored_acl, stored_len);
}

int CipProcV2_AKDC_ServerGetHKProc(uint32_t slot, const uint8_t* stored_acl, uint32_t stored_len,
                                   const uint8_t* root_hk, const uint8_t* root_lak, uint8_t* hk) {
  // No requester is named here, so the ACL's MAC is checked but its ID list is not consulted.
  const auto acl = ReadStoredAcl(stored_acl, stored_len);
  if (!acl) return kErrAclDamaged;
  if (const int error = CheckMac(slot, root_lak, acl->whole)) return error;
  centre_key_record record;
  if (const int error = DeriveHk(slot, root_hk, *acl, record)) return error;
  Give(record.key, hk);
  return 0;
}

int CipProcV2_AKDC_ServerUpdateACLProc(uint32_t slot, const uint8_t* stored_acl, uint32_t stored_len,
                                       const uint8_t* id_list, uint32_t id_list_len, const uint8_t* hseq,
                                       uint32_t hseq_len, const uint8_t* root_lak, uint8_t* out,
                                       uint32_t* out_len) {
  const auto acl = ReadStoredAcl(stored_acl, stored_len);
  const auto content = acl ? Updated(*acl, {id_list, id_list_len}, {hseq, hseq_len}) : std::nullopt;
  // An unreadable ACL also leaves `content` empty, so this one test makes `acl` usable below.
  if (!content) return kErrAclDamaged;
  if (const int error = CheckMac(slot, root_lak, acl->whole)) return error;
  const uint8_t nobody[8] = {};
  // The call names no requester, so zeros stand in for both IDs, and an ACL that does not let them
  // update it is refused.
  if (!acl->MayBeUpdatedBy(nobody, nobody)) return kErrNotAclCreator;
  return WriteStoredAcl(slot, root_lak, *content, out, out_len);
}
