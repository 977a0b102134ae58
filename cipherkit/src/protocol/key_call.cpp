// Key call: a device fetches the key that a key index names, in a down-key block.
#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/centre_flows.h"
#include "cipherkit/protocol/device_flows.h"
#include "protocol/key_wrapping.h"
#include "protocol/slot_key.h"
#include "protocol/versions.h"

using namespace cipherkit;

namespace {

/// Both messages end with the key index, at least its length field, and a MAC.
constexpr uint32_t kShortestEnd = 4 + kMacSize;

// The same four bytes serve as the wish in the request and as the description of the delivered key
// in the answer.
struct Wanted {
  uint8_t key_kind;
  uint8_t version_request;
  uint8_t version[2];
};

template <typename V>
struct Request {
  RequestStart<V> start;
  Wanted wanted;
};

template <typename V>
struct Answer {
  AnswerStart<V> start;
  Wanted delivered;
  down_key_block key;
};

// Both messages are read by laying these structs over the bytes. Version 2 is 8 bytes longer in
// each, which comes from its start part.
static_assert(sizeof(Request<V1>) == 32 && sizeof(Answer<V1>) == 104);
static_assert(sizeof(Request<V2>) == 40 && sizeof(Answer<V2>) == 112);

// Takes off two layers in the reverse order of AKDCPreKeyDown: first the transport key with its
// IV, then the device's download key. The key is stored under local protection only after its
// check block matches, so a failure leaves out unchanged. V::Code picks the version-1 or version-2
// number for an error.
template <typename V>
int OpenDownKey(const device_record& device, const uint8_t* transport_key, const down_key_block& block,
                protected_key& out) {
  if (block.sizes[0] != kBlockSize || block.sizes[1] != kBlockSize) return V::Code(1, kErrBadLength);
  Secret<kBlockSize> key;
  UnwrapBlock(transport_key, block.transport_iv, block.key, key.bytes);
  // Decrypts in place, so the half-opened key is not left in a second buffer.
  BlockAlgo_ECBDec(key.bytes, kBlockSize, device.download_key, key.bytes);
  if (!CheckBlockHolds(key.bytes, block.check_iv, block.check_block)) return V::Code(5, kErrCrcMismatch);
  ProtectKey(device, key.bytes, out);
  return 0;
}

template <typename V>
int BuildRequest(const device_record& device, const uint8_t* request_number, const Wanted& wanted,
                 Piece index, const uint8_t* channel_version, const protected_key& protected_ak, uint8_t* out,
                 uint32_t* out_len) {
  if (const int error = VerifyKeyIndex(index.data, index.size)) return V::Code(error, kErrBadKeyIndex);
  // The index has been verified by now, so its length can be used in the sum. The limit covers the
  // whole message with its MAC.
  if (sizeof(Request<V>) + index.size + kMacSize > kMaxMessageSize)
    return V::Code(kV1BadLength, kErrBadLength);
  // The key is opened before the writer is set up, so an error up to here leaves the output
  // untouched.
  const ClearKey ak(device, protected_ak);
  if (!ak) return V::Code(2, kErrCrcMismatch);

  MessageWriter<V> writer(kKeyCallRequest, out, out_len);
  auto& request = writer.template Add<Request<V>>();
  V::FillFlag(device, channel_version, request_number, request.start.flag);
  request.wanted = wanted;
  writer.Put(index);
  // The MAC covers the index too, so it has to be written after it.
  writer.FinishWithMac(ak.bytes());
  return 0;
}

template <typename V>
int ReadAnswer(const device_record& device, Piece message, const protected_key& protected_ek,
               const protected_key& protected_ak, protected_key& key) {
  // The fixed part, an index length field and a MAC are the least an answer can hold. This also
  // makes sure that the view further down stays inside the message.
  if (message.size < sizeof(Answer<V>) + kShortestEnd) return V::Code(1, kErrBadLength);
  const ClearKey ak(device, protected_ak), ek(device, protected_ek);
  // The state of ak is tested before the MAC and that of ek only after it. If ek is damaged and
  // the MAC is wrong as well, the MAC error is reported.
  if (!ak) return V::Code(3, kErrCrcMismatch);
  if (!EndsWithMac(message.data, message.size, ak.bytes())) return V::Code(4, kErrMacMismatch);
  if (!ek) return V::Code(6, kErrCrcMismatch);
  const int error = OpenDownKey<V>(device, ek.bytes(), View<Answer<V>>(message.data).key, key);
  // The finer codes of OpenDownKey are folded into one here; direct callers of the down-key
  // functions still see them.
  return error ? V::Code(7, kErrDownKeyOpen) : 0;
}

// Checks the request under ak, then builds the answer and closes it with the same key.
template <typename V>
int AnswerRequest(uint32_t slot, Piece message, const uint8_t* ek, const uint8_t* ak_in_kek_form,
                  const centre_key_record& key, uint8_t status, const centre_key_record& tk, uint8_t* out,
                  uint32_t* out_len) {
  ByteReader in(message.data, message.size);
  const auto* request = in.Record<Request<V>>();
  // After the fixed part, the reader has the index and the MAC left. The answer repeats the index
  // and carries a MAC of the same size, so the remainder also gives the answer's size: a version-1
  // request with a remainder of 60 bytes needs 104 + 60 = 164.
  if (!request || in.left() < kShortestEnd || sizeof(Answer<V>) + in.left() > kMaxMessageSize) {
    return V::Code(kV1BadLength, kErrBadLength);
  }
  if (!OpenSession(slot)) return V::Code(kV1NoSession, kErrSlotSession);
  const SlotKey ak(slot, ak_in_kek_form);
  if (!ak) return V::Code(1, kErrSlotKeyImport);
  if (!EndsWithMac(message.data, message.size, ak.bytes())) return V::Code(2, kErrMacMismatch);

  MessageWriter<V> writer(kKeyCallAnswer, out, out_len);
  auto& answer = writer.template Add<Answer<V>>();
  answer.start = Answering(request->start, status);
  // Kind and version request are echoed, but the version is then replaced by that of the key
  // really sent, which matters when the device named no version.
  answer.delivered = request->wanted;
  Set(answer.delivered.version, key.version);
  if (const int error = AKDCPreKeyDown(slot, nullptr, nullptr, tk.key, ek, &key, &answer.key)) {
    return V::Code(error, kErrDownKeyBuild);
  }
  // Copies the index without the request's MAC, because the answer gets a MAC of its own.
  writer.Put(in.Take(in.left() - kMacSize));
  writer.FinishWithMac(ak.bytes());
  return 0;
}

}  // namespace

// Puts the key under the device's download key and then under the transport key, so the device
// needs both to open it. On an error, out has already been cleared and may be partly filled.
int AKDCPreKeyDown(uint32_t slot, void* session, const uint8_t*, const uint8_t* download_key,
                   const uint8_t* transport_key, const centre_key_record* key, down_key_block* out) {
  *out = {};
  const SlotKey device_key(slot, download_key);
  if (!device_key) return 91;
  if (GetRand(kBlockSize, out->transport_iv) != 0) return 94;
  const SlotKey ek(slot, transport_key);
  if (!ek) return 95;
  // The slot takes the key from the form in the centre's record to encryption under the download
  // key, so no raw copy passes through this function.
  CipAlgo_ExchangeKeyEncrypt(slot, session, device_key.bytes(), key->key, out->key);
  // The second layer is written over the first, with the transport IV drawn above.
  WrapBlock(ek.bytes(), out->transport_iv, out->key, out->key);
  out->sizes[0] = out->sizes[1] = kBlockSize;
  // The check values are copied from the key record, and OpenDownKey tests the opened key against
  // them.
  Set(out->check_iv, key->check_iv);
  Set(out->check_block, key->check_block);
  return 0;
}

// Differs from the version-1 function below only in its error codes.
int ASDKDownKeyAndLocalEncV2(const device_record* device, const uint8_t* transport_key,
                             const down_key_block* block, protected_key* key) {
  return OpenDownKey<V2>(*device, transport_key, *block, *key);
}

int ASDKDownKeyAndLocalEnc(const device_record* device, const uint8_t* transport_key,
                           const down_key_block* block, protected_key* key) {
  return OpenDownKey<V1>(*device, transport_key, *block, *key);
}

int CipProcV2_ASDK_KeyCallReq(const device_record* device, const uint8_t* request_number, uint8_t key_kind,
                              uint8_t version_request, const uint8_t* wanted_version, const uint8_t* index,
                              uint32_t index_len, const uint8_t* channel_version, const protected_key* ak,
                              uint8_t* out, uint32_t* out_len) {
  Wanted wanted = {key_kind, version_request, {}};
  // wanted_version is read only when a version is named; otherwise the field stays zero.
  if (version_request == kNamedVersion) Set(wanted.version, wanted_version);
  return BuildRequest<V2>(*device, request_number, wanted, {index, index_len}, channel_version, *ak, out,
                          out_len);
}

int CipProc_ASDK_KeyCallReq(const device_record* device, const uint8_t* request_number, uint8_t key_kind,
                            uint8_t version_request, const uint8_t* wanted_version, const uint8_t* index,
                            uint32_t index_len, const uint8_t* channel_version, const protected_key* ak,
                            uint8_t* out, uint32_t* out_len) {
  // Version 1 copies the two bytes whatever the version request is, so wanted_version must always
  // point to two readable bytes.
  const Wanted wanted = {key_kind, version_request, {wanted_version[0], wanted_version[1]}};
  return BuildRequest<V1>(*device, request_number, wanted, {index, index_len}, channel_version, *ak, out,
                          out_len);
}

int CipProcV2_ASDK_KeyCallAck(const device_record* device, const uint8_t* answer, uint32_t len,
                              const protected_key* ek, const protected_key* ak, protected_key* key) {
  return ReadAnswer<V2>(*device, {answer, len}, *ek, *ak, *key);
}

int CipProc_ASDK_KeyCallAck(const device_record* device, const uint8_t* answer, uint32_t len,
                            const protected_key* ek, const protected_key* ak, protected_key* key) {
  return ReadAnswer<V1>(*device, {answer, len}, *ek, *ak, *key);
}

// ek and ak are in KEK form, and tk holds the download key of the device that asks. The caller
// picks the key to send, as the index in the request is only echoed.
int CipProcV2_AKDC_KeyCallProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* ek,
                               const uint8_t* ak, const centre_key_record* key, uint8_t status,
                               const centre_key_record* tk, uint8_t* out, uint32_t* out_len) {
  return AnswerRequest<V2>(slot, {request, len}, ek, ak, *key, status, *tk, out, out_len);
}

int CipProc_AKDC_KeyCallProc(uint32_t slot, const uint8_t* request, uint32_t len, const uint8_t* ek,
                             const uint8_t* ak, const centre_key_record* key, uint8_t status,
                             const centre_key_record* tk, uint8_t* out, uint32_t* out_len) {
  return AnswerRequest<V1>(slot, {request, len}, ek, ak, *key, status, *tk, out, out_len);
}
