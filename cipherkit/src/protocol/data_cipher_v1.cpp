/*
 * Encrypts and decrypts the version-1 data ciphertext: a clear head that names the key, a block
 * with a fresh key wrapped under pk, then padded CBC data. The whole-message calls and the Start,
 * Mid and End calls share the same helpers and produce the same layout. In the streaming calls the
 * caller holds the chain and wk, and must pass the same chain buffer to successive Mid calls and
 * then to End. Device calls get the raw key through ClearKey; centre calls import it through
 * OnCentre and keep wk in KEK form between calls.
 */
#include "cipherkit/protocol/data_cipher_v1.h"

#include "cipherkit/primitives/algorithms.h"
#include "log/log.h"
#include "protocol/key_wrapping.h"
#include "protocol/slot_key.h"
#include "protocol/wire.h"

using namespace cipherkit;

namespace {

// Both whole-message decrypt calls return this before they open a key.
constexpr int kCipherTooShort = 102;

struct KeyDescription {
  uint8_t sizes[2];
  uint8_t kind;
  uint8_t version[2];
};

// This is both the layout on the wire and the layout of the random bytes drawn for it. data_iv
// must stay last, because DecryptWhole relies on it lying directly before the data.
struct KeyBlock {
  Block wrap_iv;
  Block wk;
  Block data_iv;
};
static_assert(sizeof(KeyBlock) == kV1KeyBlockSize);

// Borrows the caller's memory, so version must point to two readable bytes for as long as the name
// is used.
struct KeyName {
  uint8_t kind;
  const uint8_t* version;
  Piece index;
};

// The running CBC state of a whole-message call, held in Wiped on the stack. Streaming callers
// hold the same two blocks themselves.
struct Stream {
  Block chain;
  Block wk;
};

/// False without random bytes.
bool WriteHead(const uint8_t* pk, const KeyName& name, uint8_t* out, uint32_t* out_len, uint8_t* chain,
               uint8_t* wk) {
  // One draw covers both IVs and the new key. It comes before any write, so a failure leaves out
  // and the caller's state untouched.
  Secret<sizeof(KeyBlock)> random;
  if (GetRand(sizeof random, random.bytes) != 0) return false;
  const auto& fresh = View<KeyBlock>(random.bytes);

  const auto head_size = static_cast<uint32_t>(V1KeyHeadSize(name.index.size));
  ByteWriter writer(out);
  // The stored size counts from the first byte of the head and includes this field, since Split
  // skips that many bytes from the start.
  writer.PutBig(head_size);
  writer.Put(name.index);
  writer.Add<KeyDescription>() = {{kBlockSize, kBlockSize}, name.kind, {name.version[0], name.version[1]}};
  // Fills the rest of the declared head, so that the key block begins exactly where Split looks
  // for it.
  writer.ZerosUpTo(head_size);
  auto& keys = writer.Add<KeyBlock>();
  Set(keys.wrap_iv, fresh.wrap_iv);
  // Only the data key is encrypted, under pk and wrap_iv. Both IVs are stored in the clear because
  // the reader needs them first.
  WrapBlock(pk, fresh.wrap_iv, fresh.wk, keys.wk);
  Set(keys.data_iv, fresh.data_iv);

  // The caller starts its CBC run from data_iv and gets wk raw. The centre's Start call converts
  // it afterwards.
  Give(fresh.data_iv, chain);
  Give(fresh.wk, wk);
  *out_len = writer.size();
  return true;
}

// The index is verified before its length is used to compute the head size. Padding adds at most
// one block, so the sum is an upper bound on the output, which has to fit the 32-bit out_len.
// Empty plain text is refused with 1.
int CheckEncryptable(const KeyName& name, uint32_t plain_len) {
  if (const int error = VerifyKeyIndex(name.index.data, name.index.size)) return error;
  const uint64_t most = V1KeyHeadSize(name.index.size) + sizeof(KeyBlock) + plain_len + kBlockSize;
  return plain_len == 0 || most > UINT32_MAX ? 1 : 0;
}

/// False without random bytes.
bool EncryptWhole(const uint8_t* pk, const KeyName& name, Piece plain, uint8_t* out, uint32_t* out_len) {
  Wiped<Stream> stream;
  uint32_t head, last;
  if (!WriteHead(pk, name, out, &head, stream.chain, stream.wk)) return false;
  // Mid takes the whole blocks and End the remainder, which may be empty. With 16-byte blocks, 20
  // bytes split into 16 and 4 and give 32 bytes of data; 32 bytes split into 32 and 0 and give 48,
  // as End writes a block in either case.
  const uint32_t body = plain.size - plain.size % kBlockSize;
  CipProc_ASDK_ComInfoEncMid(stream.chain, stream.wk, plain.data, body, out + head);
  CipProc_ASDK_ComInfoEncEnd(stream.chain, stream.wk, plain.data + body, plain.size - body, out + head + body,
                             &last);
  *out_len = head + body + kBlockSize;
  return true;
}

// Points into the caller's input and copies nothing.
struct Ciphertext {
  const KeyBlock* keys;  ///< Null when the input ends before the data.
  Piece data;
};

// Reads the declared head size, skips that many bytes from the start, and takes the key block and
// then the rest as data. If the head declares 64, the key block is at bytes 64 to 111 and the data
// starts at 112.
Ciphertext Split(const uint8_t* cipher, uint32_t size) {
  ByteReader in(cipher, size);
  // The size field itself needs four bytes. The empty result has null keys and no data, which the
  // callers' tests turn into their own error codes.
  if (size < sizeof(uint32_t)) return {};
  in.Take(make32_big(cipher));
  const auto* keys = in.Record<KeyBlock>();
  return {keys, in.Take(in.left())};
}

// Undoes the key part of WriteHead, and gives the caller the state that the first data block
// needs.
void OpenKeys(const uint8_t* pk, const KeyBlock& keys, uint8_t* chain, uint8_t* wk) {
  UnwrapBlock(pk, keys.wrap_iv, keys.wk, wk);
  Give(keys.data_iv, chain);
}

/// False for bad padding. The last block goes first, so that a wrong key writes nothing.
bool DecryptWhole(const uint8_t* pk, const Ciphertext& cipher, uint8_t* out, uint32_t* out_len) {
  Wiped<Stream> stream;
  OpenKeys(pk, *cipher.keys, stream.chain, stream.wk);
  // Callers have already made sure that the data is at least one block and a multiple of the block
  // size; with less, this unsigned subtraction would wrap. For 48 bytes of data, body is 32 and
  // the last block starts at offset 32. If that block unpads to 4 bytes, the output is 36.
  const uint32_t body = cipher.data.size - kBlockSize;
  const uint8_t* last = cipher.data.data + body;
  // Holds the end of the plain text until the padding has been accepted and the body written.
  Secret<kBlockSize> rest;
  uint32_t rest_size;
  // The data IV lies just before the data, so the block before the last is always its chain.
  if (CipProc_ASDK_ComInfoDecEnd(last - kBlockSize, stream.wk, last, kBlockSize, rest.bytes, &rest_size) !=
      0) {
    return false;
  }
  // The body starts from the data IV. The End call above used a chain of its own and left this one
  // as it was.
  CipProc_ASDK_ComInfoDecMid(stream.chain, stream.wk, cipher.data.data, body, out);
  std::copy_n(rest.bytes, rest_size, out + body);
  *out_len = body + rest_size;
  return true;
}

/// Returns what `step` makes of the raw key.
template <typename Step>
int OnCentre(uint32_t slot, const uint8_t* kek_form, int no_handle_code, Step step) {
  // The session comes first, so a missing one is reported as such and not as a key failure.
  if (!OpenSession(slot)) return kV1NoSession;
  const SlotKey key(slot, kek_form);
  // The code for a key that cannot be imported differs by caller: 3 for whole encryption, 1 for
  // whole decryption and 2 for the streaming calls.
  return key ? step(key.bytes()) : no_handle_code;
}

}  // namespace

int CipProc_ASDK_ComInfoEnc(const device_record* device, const uint8_t* plain, uint32_t plain_len,
                            uint8_t key_mode, const uint8_t* pk, uint8_t key_kind, const uint8_t* key_version,
                            const uint8_t* index, uint32_t index_len, uint8_t* out, uint32_t* out_len) {
  const KeyName name = {key_kind, key_version, {index, index_len}};
  // Index and size are checked before the key is opened, so their errors win over 3 for the key
  // and 4 for missing random bytes.
  if (const int error = CheckEncryptable(name, plain_len)) return error;
  const ClearKey key(device, key_mode, pk);
  if (!key) return 3;
  return EncryptWhole(key.bytes(), name, {plain, plain_len}, out, out_len) ? 0 : 4;
}

int CipProc_ASDK_ComInfoDec(const device_record* device, const uint8_t* cipher, uint32_t cipher_len,
                            uint8_t key_mode, const uint8_t* pk, uint8_t* out, uint32_t* out_len) {
  const Ciphertext parts = Split(cipher, cipher_len);
  if (parts.data.size < kBlockSize) return kCipherTooShort;
  const ClearKey key(device, key_mode, pk);
  if (!key) return 2;
  // Tested only after the key is opened, so with both a bad key and a broken block grid the caller
  // sees 2.
  if (parts.data.size % kBlockSize != 0) return 4;
  if (DecryptWhole(key.bytes(), parts, out, out_len)) return 0;
  LogError("plain message check fail ! \r\n");
  LogError("lenMsgCipher = %d \r\n", static_cast<int>(cipher_len));
  return 5;
}

// Writes everything that stands before the data and hands back chain and wk for the Mid and End
// calls. The device's wk is raw.
int CipProc_ASDK_ComInfoEncStart(const device_record* device, uint8_t key_mode, const uint8_t* pk,
                                 uint8_t key_kind, const uint8_t* key_version, const uint8_t* index,
                                 uint32_t index_len, uint8_t* out, uint32_t* out_len, uint8_t* chain,
                                 uint8_t* wk) {
  if (const int error = VerifyKeyIndex(index, index_len)) return error;
  const ClearKey key(device, key_mode, pk);
  if (!key) return 2;
  const KeyName name = {key_kind, key_version, {index, index_len}};
  return WriteHead(key.bytes(), name, out, out_len, chain, wk) ? 0 : 3;
}

// The cipher moves chain on in place, so the pieces must be passed in order and each should be
// whole blocks.
int CipProc_ASDK_ComInfoEncMid(uint8_t* chain, const uint8_t* wk, const uint8_t* in, uint32_t len,
                               uint8_t* out) {
  return BlockAlgo_CBCEnc(in, len, chain, wk, out, 1) == 0 ? 0 : 1;
}

// Takes less than one block and writes exactly one. For 40 bytes, Mid gets 32 and End gets 8. If
// nothing is left over, End must still be called with a length of 0, since the reader expects
// padding.
int CipProc_ASDK_ComInfoEncEnd(const uint8_t* chain, const uint8_t* wk, const uint8_t* in, uint32_t len,
                               uint8_t* out, uint32_t* out_len) {
  if (len >= kBlockSize) return 1;
  Secret<kBlockSize> padded;
  PadBlock(in, len, padded.bytes);
  WrapBlock(wk, chain, padded.bytes, out);
  *out_len = kBlockSize;
  return 0;
}

// The input may be just the beginning of a ciphertext, as long as it reaches the end of the key
// block. The size of the data is not looked at here.
int CipProc_ASDK_ComInfoDecStart(const device_record* device, uint8_t key_mode, const uint8_t* pk,
                                 const uint8_t* cipher, uint32_t available, uint8_t* chain, uint8_t* wk) {
  const KeyBlock* keys = Split(cipher, available).keys;
  if (!keys) return 1;
  const ClearKey key(device, key_mode, pk);
  if (!key) return 2;
  OpenKeys(key.bytes(), *keys, chain, wk);
  return 0;
}

// The caller must hold back the last block for End, which is where padding is removed.
int CipProc_ASDK_ComInfoDecMid(uint8_t* chain, const uint8_t* wk, const uint8_t* in, uint32_t len,
                               uint8_t* out) {
  return BlockAlgo_CBCDec(in, len, chain, wk, out, 1) == 0 ? 0 : 1;
}

// chain must be the cipher block before this one, or the data IV if this is the only one. Output
// is written only after the padding is accepted, and may be 0 bytes long.
int CipProc_ASDK_ComInfoDecEnd(const uint8_t* chain, const uint8_t* wk, const uint8_t* in, uint32_t len,
                               uint8_t* out, uint32_t* out_len) {
  if (len != kBlockSize) return 1;
  Secret<kBlockSize> plain;
  UnwrapBlock(wk, chain, in, plain.bytes);
  const int size = UnpaddedSize(plain.bytes);
  if (size < 0) return 3;
  std::copy_n(plain.bytes, size, out);
  *out_len = size;
  return 0;
}

int CipProc_AKDC_ComInfoEnc(uint32_t slot, const uint8_t* plain, uint32_t plain_len, const uint8_t* pk,
                            uint8_t key_kind, const uint8_t* key_version, const uint8_t* index,
                            uint32_t index_len, uint8_t* out, uint32_t* out_len) {
  const KeyName name = {key_kind, key_version, {index, index_len}};
  if (const int error = CheckEncryptable(name, plain_len)) return error;
  return OnCentre(slot, pk, 3, [&](const uint8_t* key) {
    return EncryptWhole(key, name, {plain, plain_len}, out, out_len) ? 0 : 2;
  });
}

int CipProc_AKDC_ComInfoDec(uint32_t slot, const uint8_t* cipher, uint32_t cipher_len, const uint8_t* pk,
                            uint8_t* out, uint32_t* out_len) {
  const Ciphertext parts = Split(cipher, cipher_len);
  if (parts.data.size < kBlockSize) return kCipherTooShort;
  return OnCentre(slot, pk, 1, [&](const uint8_t* key) {
    // Runs inside the step, so session and key errors come before this one, in the same order as
    // on the device.
    if (parts.data.size % kBlockSize != 0) return 5;
    return DecryptWhole(key, parts, out, out_len) ? 0 : 7;
  });
}

int CipProc_AKDC_ComInfoEncStart(uint32_t slot, const uint8_t* pk, uint8_t key_kind,
                                 const uint8_t* key_version, const uint8_t* index, uint32_t index_len,
                                 uint8_t* out, uint32_t* out_len, uint8_t* chain, uint8_t* wk) {
  if (const int error = VerifyKeyIndex(index, index_len)) return error;
  return OnCentre(slot, pk, 2, [&](const uint8_t* key) {
    if (!WriteHead(key, {key_kind, key_version, {index, index_len}}, out, out_len, chain, wk)) return 1;
    // WriteHead leaves wk raw. It is converted in place because the centre's Mid and End calls
    // import wk from KEK form.
    ToKekForm(slot, wk, wk);
    return 0;
  });
}

int CipProc_AKDC_ComInfoEncMid(uint32_t slot, uint8_t* chain, const uint8_t* wk, const uint8_t* in,
                               uint32_t len, uint8_t* out) {
  return OnCentre(slot, wk, 2,
                  [&](const uint8_t* key) { return CipProc_ASDK_ComInfoEncMid(chain, key, in, len, out); });
}

int CipProc_AKDC_ComInfoEncEnd(uint32_t slot, const uint8_t* chain, const uint8_t* wk, const uint8_t* in,
                               uint32_t len, uint8_t* out, uint32_t* out_len) {
  return OnCentre(slot, wk, 2, [&](const uint8_t* key) {
    return CipProc_ASDK_ComInfoEncEnd(chain, key, in, len, out, out_len);
  });
}

int CipProc_AKDC_ComInfoDecStart(uint32_t slot, const uint8_t* pk, const uint8_t* cipher, uint32_t available,
                                 uint8_t* chain, uint8_t* wk) {
  return OnCentre(slot, pk, 2, [&](const uint8_t* key) {
    // The key is already raw here, so the device routine needs no device record.
    const int result = CipProc_ASDK_ComInfoDecStart(nullptr, kKeyModeRaw, key, cipher, available, chain, wk);
    // wk has been filled only if the result is 0, so there is nothing to convert after an error.
    if (result == 0) ToKekForm(slot, wk, wk);
    return result;
  });
}

int CipProc_AKDC_ComInfoDecMid(uint32_t slot, uint8_t* chain, const uint8_t* wk, const uint8_t* in,
                               uint32_t len, uint8_t* out) {
  return OnCentre(slot, wk, 2,
                  [&](const uint8_t* key) { return CipProc_ASDK_ComInfoDecMid(chain, key, in, len, out); });
}

int CipProc_AKDC_ComInfoDecEnd(uint32_t slot, const uint8_t* chain, const uint8_t* wk, const uint8_t* in,
                               uint32_t len, uint8_t* out, uint32_t* out_len) {
  return OnCentre(slot, wk, 2, [&](const uint8_t* key) {
    return CipProc_ASDK_ComInfoDecEnd(chain, key, in, len, out, out_len);
  });
}
