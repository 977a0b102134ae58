#include <cstdlib>
#include <cstring>
#include <new>

#include "api/call.h"
#include "cipherkit/cipherkit.h"
#include "log/log.h"

using namespace cipherkit;

namespace {

// Heads, padding, digest and MAC of any ciphertext, but for an organisation's tag.
constexpr uint32_t kCipherOverhead = 256;
constexpr int kMaxTagSize = UINT16_MAX;

/// The blocks of malloc that an asynchronous frame owns until its completion routine frees them, the frame
/// last; whatever was obtained is freed again when one of them cannot be had.
class Blocks {
 public:
  Blocks() = default;
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;
  ~Blocks() {
    for (size_t i = count_; i > 0; --i) release_frame(blocks_[i - 1]);
  }

  /// A copy of `size` bytes, or room for them when `bytes` is null; an empty one is a block too.
  uint8_t* Take(const void* bytes, uint32_t size) {
    void* const block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    blocks_[count_++] = block;
    if (bytes && size) std::memcpy(block, bytes, size);
    return static_cast<uint8_t*>(block);
  }

  /// Queues the frame, made first, which now owns the rest.
  int Queue(request_frame* frame) {
    if (queue_put_msg_to_request_queue(Priority::kAsynchronous, frame) != kOk) return -1;
    count_ = 0;
    return kOk;
  }

 private:
  void* blocks_[5] = {};
  size_t count_ = 0;
};

int NoMemory() {
  LogError(" malloc fail ! \r\n");
  return -1;
}

/// A frame of `Block` whose block `fill` completes with the copies it takes.
template <typename Block, typename Fill>
int Queue(Command command, Fill fill) try {
  if (!IsStarted()) return kErrCommandNotProcessed;
  Blocks blocks;
  auto* const frame = new (blocks.Take(nullptr, sizeof(FrameWith<Block>))) FrameWith<Block>;
  frame->head.cmd = static_cast<uint32_t>(command);
  frame->head.is_async = 1;
  fill(frame->block, blocks);
  return blocks.Queue(&frame->head) == kOk ? kOk : NoMemory();
} catch (const std::bad_alloc&) {
  return NoMemory();
}

int QueueLocal(Command command, uint64_t context, data_result_callback callback, Segment segment,
               int input_len, const void* input, uint32_t overhead) {
  return Queue<LocalAsyncBlock>(command, [&](LocalAsyncBlock& block, Blocks& blocks) {
    const auto size = static_cast<uint32_t>(input_len);
    block = {context,
             callback,
             segment.id,
             segment.total,
             segment.current,
             size,
             blocks.Take(input, size),
             0,
             blocks.Take(nullptr, size + overhead)};
  });
}

int QueueOrg(Command command, uint64_t context, org_data_result_callback callback, int input_len,
             const void* input, int tag_len, const void* p_tag, int TID_len, const void* TID,
             uint32_t overhead) {
  return Queue<OrgAsyncBlock>(command, [&](OrgAsyncBlock& block, Blocks& blocks) {
    const auto size = static_cast<uint32_t>(input_len);
    const auto tag_size = static_cast<uint32_t>(tag_len), tid_size = static_cast<uint32_t>(TID_len);
    uint8_t* const tag = blocks.Take(p_tag, tag_size);
    uint8_t* const tid = blocks.Take(TID, tid_size);
    block = {context,  callback,
             tag_size, tag,
             tid_size, tid,
             size,     blocks.Take(input, size),
             0,        blocks.Take(nullptr, size + overhead)};
  });
}

}  // namespace

int lib_so_local_data_encrypt_request(uint64_t context, data_result_callback callback, uint32_t segment_ID,
                                      uint32_t segment_total, uint32_t segment_current, int plain_data_len,
                                      const void* p_plain_data) {
  const LogScope trace(__func__);
  if (!callback || !Given(plain_data_len, p_plain_data)) {
    LogError("input invalid ! \r\n");
    LogError("plain_data_len = %d, p_plain_data = %p \r\n", plain_data_len, p_plain_data);
    return kErrInvalidArgument;
  }
  return QueueLocal(Command::kLocalEncryptAsync, context, callback,
                    {segment_ID, segment_total, segment_current}, plain_data_len, p_plain_data,
                    kCipherOverhead);
}

int lib_so_local_data_decrypt_request(uint64_t context, data_result_callback callback, uint32_t segment_ID,
                                      uint32_t segment_total, uint32_t segment_current, int cipher_data_len,
                                      const void* p_cipher_data) {
  const LogScope trace(__func__);
  if (!callback || !Given(cipher_data_len, p_cipher_data)) {
    LogError("input invalid ! \r\n");
    LogError("cipher_data_len = %d, p_cipher_data = %p \r\n", cipher_data_len, p_cipher_data);
    return kErrInvalidArgument;
  }
  return QueueLocal(Command::kLocalDecryptAsync, context, callback,
                    {segment_ID, segment_total, segment_current}, cipher_data_len, p_cipher_data, 0);
}

int lib_so_org_data_encrypt_request(uint64_t context, org_data_result_callback callback, int plain_data_len,
                                    const void* p_plain_data, int tag_len, const void* p_tag, int TID_len,
                                    const void* TID) {
  const LogScope trace(__func__);
  if (!callback || !Given(plain_data_len, p_plain_data) || !Given(tag_len, p_tag) || tag_len > kMaxTagSize ||
      !Given(TID_len, TID)) {
    LogError("input invalid ! \r\n");
    LogError(
        "plain_data_len = %d, p_plain_data = %p, TID_len = %d, TID = %p, tag_len = %d,  "
        "p_tag = %p \r\n",
        plain_data_len, p_plain_data, TID_len, TID, tag_len, p_tag);
    return kErrInvalidArgument;
  }
  return QueueOrg(Command::kOrgEncryptAsync, context, callback, plain_data_len, p_plain_data, tag_len, p_tag,
                  TID_len, TID, kCipherOverhead + static_cast<uint32_t>(tag_len));
}

int lib_so_org_data_decrypt_request(uint64_t context, org_data_result_callback callback, int cipher_data_len,
                                    const void* p_cipher_data, int tag_len, const void* p_tag, int TID_len,
                                    const void* TID) {
  const LogScope trace(__func__);
  if (!callback || !Given(cipher_data_len, p_cipher_data) || (tag_len > 0 && !p_tag) ||
      (TID_len > 0 && !TID)) {
    LogError("input invalid ! \r\n");
    LogError("cipher_data_len = %d, p_cipher_data = %p, \r\n", cipher_data_len, p_cipher_data);
    return kErrInvalidArgument;
  }
  // Hosts know a negative length here as a copy that cannot be made.
  if (tag_len < 0 || TID_len < 0) return NoMemory();
  return QueueOrg(Command::kOrgDecryptAsync, context, callback, cipher_data_len, p_cipher_data, tag_len,
                  p_tag, TID_len, TID, 0);
}
