#include <memory>
#include <new>
#include <vector>

#include "api/call.h"
#include "api/start_up.h"
#include "cipherkit/cipherkit.h"
#include "log/log.h"

using namespace cipherkit;

namespace {

// Heads, padding, digest and MAC of any ciphertext, but for an organisation's tag.
constexpr size_t kCipherOverhead = 256;
constexpr int kMaxTagSize = UINT16_MAX;

std::vector<uint8_t> Copy(Bytes bytes) { return {bytes.data, bytes.data + bytes.size}; }

/// Owns its input and output, and itself from the moment it is queued.
class AsyncFrame : public Frame {
 public:
  void Complete() final;
  virtual void RunCallback() = 0;

 protected:
  AsyncFrame(uint64_t context, Bytes input, size_t overhead)
      : context_(context), input_(Copy(input)), output_(new uint8_t[input.size + overhead]) {
    is_async = 1;
  }

  Output output() { return {&output_length_, output_.get()}; }

  uint64_t context_;
  std::vector<uint8_t> input_;
  std::unique_ptr<uint8_t[]> output_;
  uint32_t output_length_ = 0;
};

class LocalFrame final : public AsyncFrame {
 public:
  LocalFrame(uint64_t context, data_result_callback callback, Segment segment, Bytes input, size_t overhead)
      : AsyncFrame(context, input, overhead), callback_(callback), segment_(segment) {
    arguments = DataArguments{segment, {}, input_, output(), {}};
  }

 public:
  void RunCallback() override {
    log_trace(command() == Command::kLocalEncryptAsync ? "run_callback_local_data_encrypt"
                                                       : "run_callback_local_data_decrypt",
              __LINE__);
    callback_(context_, segment_.id, segment_.total, segment_.current, output_length_, output_.get(), result);
  }

 private:
  data_result_callback callback_;
  Segment segment_;
};

class OrgFrame final : public AsyncFrame {
 public:
  OrgFrame(uint64_t context, org_data_result_callback callback, Bytes tag, Bytes tid, Bytes input,
           size_t overhead)
      : AsyncFrame(context, input, overhead), callback_(callback), tag_(Copy(tag)), tid_(Copy(tid)) {
    arguments = OrgArguments{tag_, tid_, input_, output()};
  }

 public:
  void RunCallback() override {
    log_trace(command() == Command::kOrgEncryptAsync ? "run_callback_org_data_encrypt"
                                                     : "run_callback_org_data_decrypt",
              __LINE__);
    const Bytes tag(tag_), tid(tid_);
    callback_(context_, output_length_, output_.get(), tag.size, tag.data, tid.size, tid.data, result);
  }

 private:
  org_data_result_callback callback_;
  std::vector<uint8_t> tag_;
  std::vector<uint8_t> tid_;
};

/// Calls the host's callback of a frame of `command`, then frees the frame; -1 for any other frame.
template <typename CommandFrame>
int RunCompletion(request_frame* frame, Command command) {
  if (!frame || frame->cmd != static_cast<uint32_t>(command) || frame->is_async != 1) return -1;
  static_cast<CommandFrame*>(static_cast<Frame*>(frame))->RunCallback();
  release_frame(frame);
  return 0;
}

struct Completion {
  Command command;
  int (*run)(request_frame*);
};

constexpr Completion kCompletions[] = {
    {Command::kLocalEncryptAsync, run_callback_local_data_encrypt},
    {Command::kLocalDecryptAsync, run_callback_local_data_decrypt},
    {Command::kOrgEncryptAsync, run_callback_org_data_encrypt},
    {Command::kOrgDecryptAsync, run_callback_org_data_decrypt},
};

void AsyncFrame::Complete() {
  for (const Completion& completion : kCompletions) {
    if (completion.command == command()) {
      completion.run(this);
      return;
    }
  }
  LogError("unknown cmd ! cmd = 0x%04x \r\n", cmd);
  release_frame(this);
}

int NoMemory() {
  LogError(" malloc fail ! \r\n");
  return -1;
}

template <typename CommandFrame, typename... Parts>
int Queue(Command command, Parts... parts) try {
  if (!IsStarted()) return kErrCommandNotProcessed;
  auto frame = std::make_unique<CommandFrame>(parts...);
  frame->cmd = static_cast<uint32_t>(command);
  if (queue_put_msg_to_request_queue(Priority::kAsynchronous, frame.get()) != kOk) return NoMemory();
  frame.release();
  return 0;
} catch (const std::bad_alloc&) {
  return NoMemory();
}

}  // namespace

namespace cipherkit {

int run_callback_local_data_encrypt(request_frame* frame) {
  return RunCompletion<LocalFrame>(frame, Command::kLocalEncryptAsync);
}

int run_callback_local_data_decrypt(request_frame* frame) {
  return RunCompletion<LocalFrame>(frame, Command::kLocalDecryptAsync);
}

int run_callback_org_data_encrypt(request_frame* frame) {
  return RunCompletion<OrgFrame>(frame, Command::kOrgEncryptAsync);
}

int run_callback_org_data_decrypt(request_frame* frame) {
  return RunCompletion<OrgFrame>(frame, Command::kOrgDecryptAsync);
}

}  // namespace cipherkit

int lib_so_local_data_encrypt_request(uint64_t context, data_result_callback callback, uint32_t segment_ID,
                                      uint32_t segment_total, uint32_t segment_current, int plain_data_len,
                                      const void* p_plain_data) {
  const LogScope trace(__func__);
  if (!callback || !Given(plain_data_len, p_plain_data)) {
    LogError("input invalid ! \r\n");
    LogError("plain_data_len = %d, p_plain_data = %p \r\n", plain_data_len, p_plain_data);
    return kErrInvalidArgument;
  }
  return Queue<LocalFrame>(Command::kLocalEncryptAsync, context, callback,
                           Segment{segment_ID, segment_total, segment_current},
                           Input(plain_data_len, p_plain_data), kCipherOverhead);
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
  return Queue<LocalFrame>(Command::kLocalDecryptAsync, context, callback,
                           Segment{segment_ID, segment_total, segment_current},
                           Input(cipher_data_len, p_cipher_data), size_t{0});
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
  const Bytes tag = Input(tag_len, p_tag);
  return Queue<OrgFrame>(Command::kOrgEncryptAsync, context, callback, tag, Input(TID_len, TID),
                         Input(plain_data_len, p_plain_data), kCipherOverhead + tag.size);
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
  return Queue<OrgFrame>(Command::kOrgDecryptAsync, context, callback, Input(tag_len, p_tag),
                         Input(TID_len, TID), Input(cipher_data_len, p_cipher_data), size_t{0});
}
