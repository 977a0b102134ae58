#include "api/start_up.h"
#include "log/log.h"
#include "pipeline/argument_blocks.h"

namespace cipherkit {
namespace {

void ReleaseKeyName(const LocalAsyncBlock&) {}
void ReleaseKeyName(const OrgAsyncBlock& block) {
  release_frame(block.tag);
  release_frame(block.TID);
}

/// Calls the host back from the block of a frame of `command`, frees the block's copies and output, then the
/// frame; -1 for any other frame, which it leaves alone.
template <typename Block, typename CallBack>
int Complete(request_frame* frame, Command command, const char* name, CallBack call_back) {
  if (!frame || frame->cmd != static_cast<uint32_t>(command) || frame->is_async != 1) return -1;
  log_trace(name, __LINE__);
  Block& block = BlockOf<Block>(frame);
  // A frame that a program built without a callback was refused by its handler; there is no one to tell.
  if (block.callback) {
    call_back(block, frame->result);
  } else {
    LogError("%s() : no callback, result = %d \r\n", name, frame->result);
  }
  ReleaseKeyName(block);
  release_frame(block.input);
  release_frame(block.output);
  release_frame(frame);
  return 0;
}

int CompleteLocal(request_frame* frame, Command command, const char* name) {
  return Complete<LocalAsyncBlock>(frame, command, name, [](const LocalAsyncBlock& block, int result) {
    block.callback(block.context, block.segment_ID, block.segment_total, block.segment_current,
                   block.output_len, block.output, result);
  });
}

int CompleteOrg(request_frame* frame, Command command, const char* name) {
  return Complete<OrgAsyncBlock>(frame, command, name, [](const OrgAsyncBlock& block, int result) {
    block.callback(block.context, block.output_len, block.output, block.tag_len, block.tag, block.TID_len,
                   block.TID, result);
  });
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

}  // namespace

int run_callback_local_data_encrypt(request_frame* frame) {
  return CompleteLocal(frame, Command::kLocalEncryptAsync, __func__);
}

int run_callback_local_data_decrypt(request_frame* frame) {
  return CompleteLocal(frame, Command::kLocalDecryptAsync, __func__);
}

int run_callback_org_data_encrypt(request_frame* frame) {
  return CompleteOrg(frame, Command::kOrgEncryptAsync, __func__);
}

int run_callback_org_data_decrypt(request_frame* frame) {
  return CompleteOrg(frame, Command::kOrgDecryptAsync, __func__);
}

void callback_analyze(request_frame* frame) {
  log_trace(__func__, __LINE__);
  if (frame->is_async != 1) {
    WakeWaiters(*frame);
    return;
  }
  frame->done.store(1, std::memory_order_release);
  for (const Completion& completion : kCompletions) {
    if (completion.command == static_cast<Command>(frame->cmd)) {
      completion.run(frame);
      return;
    }
  }
  LogError("unknown cmd ! cmd = 0x%04x \r\n", frame->cmd);
  release_frame(frame);
}

}  // namespace cipherkit
