/*
 * Encrypts data into a key head, a data head, cipher blocks and a tail, and reverses this, either
 * in one call or in Start, Mid and End steps. The digest runs over the cipher blocks and the MAC
 * over the digest, so integrity can be checked without decrypting. In the stepwise form the caller
 * carries the IV and the hash state from call to call and must hand in the pieces in stream order.
 * Plaintext from a decrypting Mid step is unconfirmed until the End step succeeds. The one-call
 * decryption checks the seal before it writes any plaintext.
 */
#include "cipherkit/protocol/data_cipher.h"

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/result_codes.h"
#include "protocol/key_head_formats.h"
#include "protocol/key_wrapping.h"
#include "protocol/wire.h"

using namespace cipherkit;

namespace {

constexpr uint8_t kDataHeadTag[] = {'C', 'I', 'P', 2};

// The MAC covers just the digest in front of it, and through that the whole ciphertext.
struct Seal {
  uint8_t digest[kDigestSize];
  uint8_t mac[kMacSize];
};

// What closes every stream: one padded cipher block, present even when the data ends on a block
// boundary, and then the seal.
struct Tail {
  Block last_block;
  Seal seal;
};
static_assert(sizeof(Tail) == kCipherTailSize);

bool IsMode(uint8_t mode) { return mode == kModeCbc || mode == kModeCounter; }

/// The first counter block is the data IV without its last four bytes.
void ToFirstCounter(uint8_t* iv) { std::fill_n(iv + kBlockSize - 4, 4, 0); }

void StartStream(uint8_t mode, uint8_t* iv, cip_hash_state& hash) {
  // Counter mode changes the caller's IV here, so whatever needs the full data IV has to use it
  // before this call. CBC keeps the IV as it is.
  if (mode == kModeCounter) ToFirstCounter(iv);
  hash = {};
  SM3_Init(&hash.context);
}

void Absorb(cip_hash_state& hash, const uint8_t* cipher, uint32_t size) {
  SM3_Update(&hash.context, cipher, size);
  // SM3_Final is given this total, so it must grow with each update.
  hash.count += size;
}

int CheckSeal(cip_hash_state& hash, const uint8_t* mac_key, const Seal& seal) {
  uint8_t digest[kDigestSize];
  // This finishes the hash, so a state can be checked once and must be started anew afterwards.
  SM3_Final(digest, sizeof digest, &hash.context, hash.count);
  // Compared before the MAC, so altered ciphertext and a wrong MAC key normally give different
  // codes.
  if (!Same(digest, seal.digest)) return kErrDigestMismatch;
  return EndsWithMac(BytesOf(seal), sizeof seal, mac_key) ? 0 : kErrMacMismatch;
}

int CheckDecryptable(uint8_t mode, uint32_t size) {
  if (!IsMode(mode)) return kErrWrongField;
  // Whole blocks are required in both modes, since the encryptor pads in counter mode too. With
  // 16-byte blocks, 32 bytes pass and 40 do not; a size of 0 passes.
  if (size % kBlockSize == 0) return 0;
  return mode == kModeCbc ? kErrCbcDecrypt : kErrCounterDecrypt;
}

void DecryptBlocks(uint8_t mode, uint8_t* iv, const uint8_t* key, const uint8_t* in, uint32_t size,
                   uint8_t* out) {
  if (mode == kModeCbc) {
    BlockAlgo_CBCDec(in, size, iv, key, out, 1);
  } else {
    CipAlgo_ASDK_CTRDecWithoutOffset(in, size, iv, key, out);
  }
}

int DecryptLastBlock(uint8_t mode, uint8_t* iv, const uint8_t* key, const Tail& tail, uint8_t* out,
                     uint32_t* out_len) {
  if (!IsMode(mode)) return kErrWrongField;
  // Decrypted aside, so that bad padding leaves out and out_len untouched and the padding bytes
  // never reach the caller.
  Secret<kBlockSize> plain;
  DecryptBlocks(mode, iv, key, tail.last_block, kBlockSize, plain.bytes);
  const int size = UnpaddedSize(plain.bytes);
  if (size < 0) return kErrBadPadding;
  std::copy_n(plain.bytes, size, out);
  *out_len = size;
  return 0;
}

void ApplyCounterAt(const uint8_t* data_iv, uint32_t offset, const uint8_t* key, const uint8_t* in,
                    uint32_t size, uint8_t* out) {
  // Works on a copy, so data_iv stays whole and each piece finds its place from offset alone, in
  // whatever order pieces arrive.
  Block counter;
  Set(counter, data_iv);
  ToFirstCounter(counter);
  CipAlgo_ASDK_CTREncWithOffset(in, size, counter, offset, key, out);
}

}  // namespace

int CipProcV2_ASDK_ComInfoEncStart(uint8_t mode, uint8_t* iv, uint8_t* out, uint32_t* out_len,
                                   cip_hash_state* hash) {
  if (!IsMode(mode)) return kErrWrongField;
  auto& head = Blank<cip_data_head>(out);
  Set(head.tag, kDataHeadTag);
  head.mode = mode;
  head.one = 1;
  // The head must take the full IV before StartStream clears its last four bytes in counter mode;
  // the decrypting side compares all of it.
  Set(head.data_iv, iv);
  StartStream(mode, iv, *hash);
  *out_len = sizeof head;
  return 0;
}

int CipProcV2_ASDK_ComInfoEncMid(uint8_t mode, uint8_t* iv, cip_hash_state* hash, const uint8_t* data_key,
                                 const uint8_t* in, uint32_t len, uint8_t* out) {
  if (mode == kModeCbc) {
    if (BlockAlgo_CBCEnc(in, len, iv, data_key, out, 1) != 0) return kErrSm4Encrypt;
  } else if (mode == kModeCounter) {
    if (CipAlgo_ASDK_CTREncWithoutOffset(in, len, iv, data_key, out) != 0) return kErrCounterEncrypt;
  } else {
    return kErrWrongField;
  }
  // The digest takes the ciphertext, so this has to follow the encryption. A failed piece is not
  // counted.
  Absorb(*hash, out, len);
  return 0;
}

int CipProcV2_ASDK_ComInfoEncEnd(uint8_t mode, uint8_t* iv, cip_hash_state* hash, const uint8_t* data_key,
                                 const uint8_t* mac_key, const uint8_t* in, uint32_t len, uint8_t* out,
                                 uint32_t* out_len) {
  // Whole blocks belong in Mid. Of 40 bytes, 32 go there and 8 come here; of 32 bytes, none are
  // left, and End is still called with 0 to write a block of padding.
  if (len >= kBlockSize) return kErrBadLength;
  Secret<kBlockSize> padded;
  PadBlock(in, len, padded.bytes);
  // Going through Mid also brings the padded block into the digest before it is finished below.
  if (const int error =
          CipProcV2_ASDK_ComInfoEncMid(mode, iv, hash, data_key, padded.bytes, kBlockSize, out)) {
    return error;
  }
  auto& seal = Blank<Seal>(out + kBlockSize);
  SM3_Final(seal.digest, kDigestSize, &hash->context, hash->count);
  CipAlgo_ASDK_MAC(seal.digest, kDigestSize, mac_key, seal.mac);
  *out_len = kCipherTailSize;
  return 0;
}

int CipProcV2_ASDK_ComInfoDecStart(const uint8_t* data_head, uint32_t remaining, uint8_t* iv,
                                   cip_hash_state* hash, uint8_t* mode) {
  const auto* head = ByteReader(data_head, remaining).Record<cip_data_head>();
  if (!head) return kErrBadLength;
  if (!Same(head->tag, kDataHeadTag) || !IsMode(head->mode) || head->one != 1) return kErrWrongField;
  // Ties the data head to the key head that supplied iv. The caller must pass the full IV, as
  // StartStream below may shorten it.
  if (!Same(head->data_iv, iv)) return kErrDataIvMismatch;
  *mode = head->mode;
  StartStream(*mode, iv, *hash);
  return 0;
}

int CipProcV2_ASDK_ComInfoDecMid(uint8_t mode, uint8_t* iv, cip_hash_state* hash, const uint8_t* data_key,
                                 const uint8_t* in, uint32_t len, uint8_t* out) {
  if (const int error = CheckDecryptable(mode, len)) return error;
  // Absorbed before decrypting, so that in and out may be the same buffer without the digest
  // seeing plaintext. A refused length has already returned and leaves the hash as it was.
  Absorb(*hash, in, len);
  DecryptBlocks(mode, iv, data_key, in, len, out);
  return 0;
}

int CipProcV2_ASDK_ComInfoDecEnd(uint8_t mode, uint8_t* iv, cip_hash_state* hash, const uint8_t* data_key,
                                 const uint8_t* mac_key, const uint8_t* tail, uint32_t tail_len, uint8_t* out,
                                 uint32_t* out_len) {
  if (tail_len != kCipherTailSize) return kErrBadLength;
  // Only the cipher block is absorbed; the digest and MAC behind it are not part of what they
  // protect.
  Absorb(*hash, tail, kBlockSize);
  if (const int error = CheckSeal(*hash, mac_key, View<Tail>(tail).seal)) return error;
  return DecryptLastBlock(mode, iv, data_key, View<Tail>(tail), out, out_len);
}

// For a caller that decrypts the last block itself: last_block is plaintext here, and its
// ciphertext must already be in the hash. Nothing is copied; out_len tells how many bytes of the
// block are data.
int CipProcV2_ASDK_ComInfoDecEnd_Custom(cip_hash_state* hash, const uint8_t* mac_key,
                                        const uint8_t* digest_and_mac, uint32_t len,
                                        const uint8_t* last_block, uint32_t* out_len) {
  if (len != sizeof(Seal)) return kErrBadLength;
  if (const int error = CheckSeal(*hash, mac_key, View<Seal>(digest_and_mac))) return error;
  const int size = UnpaddedSize(last_block);
  if (size < 0) return kErrBadPadding;
  *out_len = size;
  return 0;
}

int CipProcV2_ASDK_CTREncWithOffsetMid(const uint8_t* data_iv, uint32_t offset, cip_hash_state* hash,
                                       const uint8_t* data_key, const uint8_t* in, uint32_t len,
                                       uint8_t* out) {
  ApplyCounterAt(data_iv, offset, data_key, in, len, out);
  // Cipher pieces can be placed by offset, but the digest depends on call order, so pieces that
  // share a hash must come in stream order.
  Absorb(*hash, out, len);
  return 0;
}

int CipProcV2_ASDK_CTRDecWithOffsetMid(const uint8_t* data_iv, uint32_t offset, cip_hash_state* hash,
                                       const uint8_t* data_key, const uint8_t* in, uint32_t len,
                                       uint8_t* out) {
  // A null hash allows reading a part of the stream on its own, without taking part in a seal
  // check. Otherwise the ciphertext is absorbed first, before an in-place decryption replaces it.
  if (hash) Absorb(*hash, in, len);
  ApplyCounterAt(data_iv, offset, data_key, in, len, out);
  return 0;
}

int CipProcV2_ASDK_ComInfoEnc(const device_record* device, uint8_t mode, const uint8_t* plain,
                              uint32_t plain_len, uint8_t hk_mode, const uint8_t* wrapping_key,
                              uint8_t key_kind, const uint8_t* key_version, const uint8_t* index,
                              uint32_t index_len, const uint8_t* sequence, uint8_t* out, uint32_t* out_len) {
  if (!IsMode(mode)) return kErrWrongField;
  // For 100 bytes, rest is 4 and body 96: Mid encrypts the 96, and End pads the 4 into a last
  // block.
  const uint32_t rest = plain_len % kBlockSize;
  const uint32_t body = plain_len - rest;
  // The total has to fit the 32-bit out_len, and it is checked before anything is written.
  if (CwkHeadSize(index_len) + kDataHeadSize + body + kCipherTailSize > UINT32_MAX) return kErrBadLength;

  Wiped<key_material> keys;
  uint32_t size;
  if (const int error = CipProcV2_ASDK_ComInfoEnc_GenKeyHead(
          device, hk_mode, wrapping_key, key_kind, key_version, index, index_len, sequence, out, &size,
          keys.data_iv, keys.data_key, keys.mac_key)) {
    return error;
  }
  ByteWriter writer(out);
  // The key head is already in out; this only moves the writer past it.
  writer.Reserve(size);
  cip_hash_state hash;
  // From here on keys.data_iv is the running IV, so the three steps must keep this order.
  CipProcV2_ASDK_ComInfoEncStart(mode, keys.data_iv, writer.Reserve(kDataHeadSize), &size, &hash);
  CipProcV2_ASDK_ComInfoEncMid(mode, keys.data_iv, &hash, keys.data_key, plain, body, writer.Reserve(body));
  CipProcV2_ASDK_ComInfoEncEnd(mode, keys.data_iv, &hash, keys.data_key, keys.mac_key, plain + body, rest,
                               writer.Reserve(kCipherTailSize), &size);
  *out_len = writer.size();
  return 0;
}

int CipProcV2_ASDK_ComInfoDec(const device_record* device, const uint8_t* cipher, uint32_t cipher_len,
                              uint8_t hk_mode, const uint8_t* wrapping_key, uint8_t* out, uint32_t* out_len) {
  Wiped<key_material> keys;
  uint32_t head_size;
  if (const int error =
          CipProcV2_ASDK_ComInfoDec_AnalysisKeyHead(device, hk_mode, wrapping_key, cipher, cipher_len,
                                                    keys.data_iv, keys.data_key, keys.mac_key, &head_size)) {
    return error;
  }
  ByteReader in(cipher + head_size, cipher_len - head_size);
  cip_hash_state hash;
  uint8_t mode;
  if (const int error =
          CipProcV2_ASDK_ComInfoDecStart(in.position(), in.left(), keys.data_iv, &hash, &mode)) {
    return error;
  }
  in.Take(kDataHeadSize);
  // Leaves at least a full tail, so the subtraction below cannot wrap. The body may be empty, as
  // it is for data shorter than one block.
  if (in.left() < kCipherTailSize || in.left() % kBlockSize != 0) return kErrBadLength;
  const Piece body = in.Take(in.left() - kCipherTailSize);
  const Tail& tail = View<Tail>(in.position());

  // The last cipher block lies directly behind the body, so one call covers both and stops short
  // of the seal.
  Absorb(hash, body.data, body.size + kBlockSize);
  if (const int error = CheckSeal(hash, keys.mac_key, tail.seal)) return error;
  // The body goes first, since the last block continues from the IV that this call leaves behind.
  DecryptBlocks(mode, keys.data_iv, keys.data_key, body.data, body.size, out);
  uint32_t rest;
  if (const int error = DecryptLastBlock(mode, keys.data_iv, keys.data_key, tail, out + body.size, &rest)) {
    // The body has been written by now, so it is cleared again: a failed call leaves no plaintext
    // in out and does not set out_len.
    std::fill_n(out, body.size, 0);
    return error;
  }
  *out_len = body.size + rest;
  return 0;
}
