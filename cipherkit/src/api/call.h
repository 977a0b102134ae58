#pragma once

#include "api/start_up.h"
#include "cipherkit/result_codes.h"
#include "pipeline/argument_blocks.h"
#include "pipeline/arguments.h"
#include "pipeline/block_checks.h"

namespace cipherkit {

/// How much data a frame carries, which decides where it is served; see placement.h.
template <typename Block>
uint64_t DataSize(const Block&) {
  return 0;
}
inline uint64_t DataSize(const HashBlock& block) { return static_cast<uint32_t>(block.data_len); }
inline uint64_t DataSize(const MessageBlock& block) { return static_cast<uint32_t>(block.input_len); }
inline uint64_t DataSize(const VerifyBlock& block) { return static_cast<uint32_t>(block.data_len); }
inline uint64_t DataSize(const SegmentBlock& block) { return static_cast<uint32_t>(block.input_len); }
inline uint64_t DataSize(const SegmentCheckBlock& block) { return static_cast<uint32_t>(block.data_len); }
inline uint64_t DataSize(const TalkBlock& block) { return static_cast<uint32_t>(block.input_len); }
inline uint64_t DataSize(const TalkSegmentBlock& block) { return static_cast<uint32_t>(block.input_len); }
inline uint64_t DataSize(const TalkSplitEncryptBlock& block) {
  return static_cast<uint32_t>(block.plain_data_len);
}
inline uint64_t DataSize(const TalkSplitDecryptBlock& block) {
  return static_cast<uint32_t>(block.cipher_data_len);
}
inline uint64_t DataSize(const OrgBlock& block) { return static_cast<uint32_t>(block.input_len); }
inline uint64_t DataSize(const AppDataBlock& block) { return static_cast<uint32_t>(block.input_len); }

/// One waiting call of the host, from its entry line to its result.
class Call {
 public:
  Call(const char* name, int* err);

  /// Ends the call with `code`.
  int Finish(int code);

  /// Ends the call for a bad argument, optionally with a log line that shows the arguments.
  int Refuse();
  [[gnu::format(printf, 2, 3)]] int Refuse(const char* format, ...);

  /// Has the control thread serve the command with its block, and sleeps until it has.
  template <typename Block>
  int Run(Command command, const Block& block, Priority priority = Priority::kSynchronous) {
    if (!err_) return Refuse();
    if (!IsStarted()) return Finish(kErrCommandNotProcessed);
    FrameWith<Block> frame;
    frame.head.cmd = static_cast<uint32_t>(command);
    frame.block = block;
    return Wait(frame.head, priority, DataSize(block));
  }

 private:
  int Wait(request_frame& frame, Priority priority, uint64_t data_size);

  const char* name_;
  int* err_;
};

/// An output length that reads 0 unless the command writes it.
inline uint32_t* Zeroed(uint32_t* length) {
  *length = 0;
  return length;
}

}  // namespace cipherkit
