// The heads whose keys are wrapped with SM4: CWK and LWK.
#include "cipherkit/result_codes.h"
#include "protocol/key_head_formats.h"
#include "protocol/key_wrapping.h"
#include "protocol/wire.h"

using namespace cipherkit;

namespace {

constexpr uint8_t kCwkTag[] = {'P', 'K', 0, 2, 1};
constexpr uint8_t kLwkTag[] = {'K', 'P', 'K', 2, 1, 5};
constexpr uint32_t kSequenceSize = 4;

struct WrappedKeys {
  Block wrap_iv;
  Block data_key;
  Block mac_key;
  Block check_block;
  Block data_iv;
};

/// Followed by the key index, the sequence word, the WrappedKeys, padding and the CRC.
struct cwk_key_head {
  uint8_t tag[sizeof kCwkTag];
  uint8_t key_kind;
  uint8_t key_version[2];
};

struct lwk_key_head {
  uint8_t tag[sizeof kLwkTag];
  uint8_t zero[2];
  uint8_t ids_length[4];
  uint8_t centre_id[kIdSize];
  uint8_t device_id[kIdSize];
  uint8_t sequence[kSequenceSize];
  WrappedKeys keys;
  uint8_t padding[4];
  uint8_t crc[kCrcSize];
};
static_assert(sizeof(lwk_key_head) == kLwkHeadSize);

void Wrap(const uint8_t* key, const key_material& material, const uint8_t* check_block, WrappedKeys& out) {
  Set(out.wrap_iv, material.wrap_iv);
  WrapBlock(key, material.wrap_iv, material.data_key, out.data_key);
  WrapBlock(key, material.wrap_iv, material.mac_key, out.mac_key);
  SetCheckBlock(material, check_block, out.check_block);
  Set(out.data_iv, material.data_iv);
}

bool Unwrap(const uint8_t* key, const WrappedKeys& wrapped, HeadContent& out) {
  UnwrapBlock(key, wrapped.wrap_iv, wrapped.data_key, out.material.data_key);
  UnwrapBlock(key, wrapped.wrap_iv, wrapped.mac_key, out.material.mac_key);
  Set(out.material.data_iv, wrapped.data_iv);
  Set(out.check_block, wrapped.check_block);
  return CheckBlockHolds(out.material.data_key, wrapped.data_iv, wrapped.check_block);
}

int WrappingKeyError(uint8_t hk_mode) {
  return hk_mode == kKeyModeProtected ? kErrCrcMismatch : kErrWrongField;
}

struct CwkLayout {
  uint32_t size;
  const WrappedKeys* keys;
};

std::optional<CwkLayout> ReadCwk(const uint8_t* head, uint32_t available) {
  ByteReader in(head, available);
  in.Record<cwk_key_head>();
  const uint64_t size = CwkHeadSize(in.PaddedBlock<uint32_t>().size);
  in.Take(kSequenceSize);
  const auto* keys = in.Record<WrappedKeys>();
  if (!in.ok() || size > available) return std::nullopt;
  return CwkLayout{static_cast<uint32_t>(size), keys};
}

}  // namespace

namespace cipherkit {

void GiveContent(const HeadContent& content, uint8_t* data_iv, uint8_t* data_key, uint8_t* mac_key,
                 uint8_t* check_block) {
  Give(content.material.data_iv, data_iv);
  Give(content.material.data_key, data_key);
  Give(content.material.mac_key, mac_key);
  Give(content.check_block, check_block);
}

void SetCheckBlock(const key_material& material, const uint8_t* given, Block& out) {
  if (given) return Set(out, given);
  MakeCheckBlock(material.data_key, material.data_iv, material.check_bytes, out);
}

std::optional<uint32_t> MeasureCwk(const uint8_t* head, uint32_t available) {
  const auto layout = ReadCwk(head, available);
  return layout ? std::optional(layout->size) : std::nullopt;
}

}  // namespace cipherkit

int ASDKGenCWK(const device_record* device, uint8_t hk_mode, const uint8_t* wrapping_key, uint8_t key_kind,
               const uint8_t* key_version, const uint8_t* index, uint32_t index_len, const uint8_t* sequence,
               const key_material* material, const uint8_t* check_block, uint8_t* out, uint32_t* out_len) {
  if (CwkHeadSize(index_len) > UINT32_MAX) return kErrBadLength;
  const ClearKey key(device, hk_mode, wrapping_key);
  if (!key) return WrappingKeyError(hk_mode);

  ByteWriter writer(out);
  auto& head = writer.Add<cwk_key_head>();
  Set(head.tag, kCwkTag);
  head.key_kind = key_kind;
  Set(head.key_version, key_version);
  writer.Put({index, index_len});
  writer.Put({sequence, kSequenceSize});
  Wrap(key.bytes(), *material, check_block, writer.Add<WrappedKeys>());
  writer.ZerosUpTo(CwkHeadSize(index_len) - kCrcSize);
  writer.PutCrc();
  *out_len = writer.size();
  return 0;
}

int ASDKAnalysisCWK(const device_record* device, uint8_t hk_mode, const uint8_t* wrapping_key,
                    const uint8_t* head, uint32_t head_len, uint8_t* data_iv, uint8_t* data_key,
                    uint8_t* mac_key, uint32_t* head_size, uint8_t* check_block) {
  const auto layout = ReadCwk(head, head_len);
  if (!layout) return kErrBadLength;
  if (!Same(kCwkTag, head)) return kErrWrongHeadTag;
  if (!EndsWithCrc(head, layout->size)) return kErrCrcMismatch;
  const ClearKey key(device, hk_mode, wrapping_key);
  if (!key) return WrappingKeyError(hk_mode);

  Wiped<HeadContent> content;
  if (!Unwrap(key.bytes(), *layout->keys, content)) return kErrCrcMismatch;
  GiveContent(content, data_iv, data_key, mac_key, check_block);
  if (head_size) *head_size = layout->size;
  return 0;
}

int ASDKGenLWK(const device_record* device, const key_material* material, const uint8_t* check_block,
               uint8_t* out, uint32_t* out_len) {
  auto& head = Blank<lwk_key_head>(out);
  Set(head.tag, kLwkTag);
  StoreBig(2 * kIdSize, head.ids_length);
  Set(head.centre_id, device->centre_id);
  Set(head.device_id, device->device_id);
  Wrap(device->kpk, *material, check_block, head.keys);
  SetCrc(head);
  *out_len = sizeof head;
  return 0;
}

int ASDKAnalysisLWK(const device_record* device, const uint8_t* head, uint32_t head_len, uint8_t* data_iv,
                    uint8_t* data_key, uint8_t* mac_key, uint32_t* head_size, uint8_t* check_block) {
  const auto* lwk = ByteReader(head, head_len).Record<lwk_key_head>();
  if (!lwk) return kErrBadLength;
  if (!Same(lwk->tag, kLwkTag)) return kErrWrongHeadTag;
  if (!CrcHolds(*lwk)) return kErrCrcMismatch;
  if (make32_big(lwk->ids_length) != 2 * kIdSize || !Same(lwk->centre_id, device->centre_id) ||
      !Same(lwk->device_id, device->device_id)) {
    return kErrWrongField;
  }
  Wiped<HeadContent> content;
  if (!Unwrap(device->kpk, lwk->keys, content)) return kErrCrcMismatch;
  GiveContent(content, data_iv, data_key, mac_key, check_block);
  if (head_size) *head_size = kLwkHeadSize;
  return 0;
}
