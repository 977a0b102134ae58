#include "protocol/acl_format.h"

using namespace cipherkit;

namespace {

struct Entry {
  uint8_t tid[8];
  uint8_t uid[8];
};

uint64_t EntriesSize(const id_list_head& head) {
  const uint32_t count = make32_big(head.count);
  return count == kEveryUser ? 0 : uint64_t{count} * sizeof(Entry);
}

uint32_t Saturated(uint64_t size) { return static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)); }

bool IsCreator(const id_list_head& head, const uint8_t* tid, const uint8_t* uid) {
  return Same(head.creator_tid, tid) && Same(head.creator_uid, uid);
}

/// Gives the codes of GetACLLenAndGetHKIndexHSeq.
int Parse(ByteReader& in, acl_block& acl) {
  const uint8_t* start = in.position();
  if (in.left() < sizeof(id_list_head)) return 1;
  acl.id_list = ReadIdList(in);
  if (!in.ok()) return 2;
  const uint8_t* hk_index_start = in.position();
  in.Counted<uint32_t>();
  acl.hk_index_block = in.Since(hk_index_start);
  if (!in.ok()) return 3;
  acl.hseq = ReadHSeq(in);
  in.Take(kMacSize);
  acl.whole = in.Since(start);
  return in.ok() ? 0 : 4;
}

bool FillsExactly(Piece (*read)(ByteReader&), const uint8_t* data, uint32_t size) {
  ByteReader in(data, size);
  read(in);
  return in.ok() && in.left() == 0;
}

void Report(uint32_t value, uint32_t* out) {
  if (out) *out = value;
}

}  // namespace

namespace cipherkit {

bool acl_block::Admits(const uint8_t* tid, const uint8_t* uid) const {
  const auto& head = View<id_list_head>(id_list.data);
  if (IsCreator(head, tid, uid) || make32_big(head.count) == kEveryUser) return true;
  ByteReader entries(id_list.data + sizeof head, id_list.size - sizeof head);
  while (const auto* entry = entries.Record<Entry>()) {
    if (Same(entry->tid, tid) && Same(entry->uid, uid)) return true;
  }
  return false;
}

bool acl_block::MayBeUpdatedBy(const uint8_t* tid, const uint8_t* uid) const {
  const auto& head = View<id_list_head>(id_list.data);
  return head.creator_only != 1 || IsCreator(head, tid, uid);
}

Piece ReadIdList(ByteReader& in) {
  const uint8_t* start = in.position();
  if (const auto* head = in.Record<id_list_head>()) in.Take(EntriesSize(*head));
  return in.Since(start);
}

std::optional<acl_block> ReadAcl(ByteReader& in) {
  acl_block acl{};
  return Parse(in, acl) == 0 ? std::optional(acl) : std::nullopt;
}

std::optional<acl_block> ReadStoredAcl(const uint8_t* stored, uint32_t size) {
  ByteReader in(stored, size);
  const auto acl = ReadAcl(in);
  return acl && in.left() == kCrcSize && EndsWithCrc(stored, size) ? acl : std::nullopt;
}

}  // namespace cipherkit

uint32_t GetAppIDLen(const uint8_t* app_id) { return Saturated(RoundUp(2 + make16_big(app_id), 4)); }

uint32_t GetIDListLen(const uint8_t* id_list) {
  return Saturated(sizeof(id_list_head) + EntriesSize(View<id_list_head>(id_list)));
}

uint32_t GetHSeqLen(const uint8_t* hseq) { return Saturated(4 + RoundUp(make32_big(hseq), 4)); }

int VerifyAppID(const uint8_t* app_id, uint32_t len) { return FillsExactly(ReadAppId, app_id, len) ? 0 : 1; }
int VerifyHSeq(const uint8_t* hseq, uint32_t len) { return FillsExactly(ReadHSeq, hseq, len) ? 0 : 1; }

int VerifyIDList(const uint8_t* id_list, uint32_t len) {
  if (len < sizeof(id_list_head)) return 1;
  if (!FillsExactly(ReadIdList, id_list, len)) return 2;
  return View<id_list_head>(id_list).version == 2 ? 0 : 3;
}

int VerifyHKIndex(const uint8_t* hk_index) {
  const auto& head = View<HkIndexHead>(hk_index);
  const uint64_t size = sizeof head + RoundUp(make16_big(head.index_length), 4) + kDiversifierSize;
  return make32_big(head.rest_length) == size - sizeof head.rest_length ? 0 : 1;
}

int GetACLLenAndGetHKIndexHSeq(const uint8_t* acl, uint32_t available, uint32_t* acl_len, uint32_t* hk_offset,
                               uint32_t* hk_len, uint32_t* hseq_offset, uint32_t* hseq_len) {
  ByteReader in(acl, available);
  acl_block parsed{};
  if (const int error = Parse(in, parsed)) return error;
  Report(parsed.whole.size, acl_len);
  Report(parsed.id_list.size, hk_offset);
  Report(parsed.hk_index_block.size, hk_len);
  Report(parsed.id_list.size + parsed.hk_index_block.size, hseq_offset);
  Report(parsed.hseq.size, hseq_len);
  return 0;
}
