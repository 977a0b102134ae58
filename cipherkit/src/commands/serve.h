#pragma once

// How a handler that takes a frame runs the library's handler of its command.

#include <new>

#include "cipherkit/result_codes.h"
#include "log/log.h"
#include "pipeline/argument_blocks.h"
#include "pipeline/arguments.h"
#include "pipeline/block_checks.h"

namespace cipherkit {

/// Runs `handler` on the frame's block under the trace lines of `name`, stores its code in `result` and sends
/// the frame on, which is then no longer ours; a block that `usable` refuses gets -521 and no handler. Gives
/// -591 for a null frame, else 0, or the code for the handlers whose code decides where the device goes.
template <typename Block, bool kTellsCode = false, typename Handler>
int Serve(request_frame* frame, const char* name, Handler handler, bool (*usable)(const Block&)) {
  if (!frame) return kErrQueueNull;
  int code = kOk;
  try {
    const LogScope trace(name);
    Block& block = BlockOf<Block>(frame);
    if (usable(block)) {
      code = handler(block);
    } else {
      LogError("input invalid ! \r\n");
      code = kErrInvalidArgument;
    }
  } catch (const std::bad_alloc&) {
    LogError(" malloc fail ! \r\n");
    code = kErrNoMemory;
  }
  frame->result = code;
  send_result_frame(frame);
  return kTellsCode ? code : kOk;
}

/// For the commands that need of their block all that its shape needs.
template <typename Block, bool kTellsCode = false, typename Handler>
int Serve(request_frame* frame, const char* name, Handler handler) {
  return Serve<Block, kTellsCode>(frame, name, handler, Usable);
}

/// The host's lengths are signed; a negative one fails every check of a length above 0.
inline Bytes Span(int32_t length, const void* data) { return {data, static_cast<uint32_t>(length)}; }

inline Segment SegmentOf(uint32_t id, uint32_t total, uint32_t current) { return {id, total, current}; }

inline MessageArguments FromBlock(const MessageBlock& block) {
  return {Span(block.input_len, block.input), {block.output_len, block.output}};
}

inline DataArguments FromBlock(const SegmentBlock& block) {
  return {SegmentOf(block.segment_ID, block.segment_total, block.segment_current),
          {},
          Span(block.input_len, block.input),
          {block.output_len, block.output},
          {}};
}

inline VerifyArguments FromBlock(const SegmentCheckBlock& block) {
  return {SegmentOf(block.segment_ID, block.segment_total, block.segment_current),
          Span(block.data_len, block.data),
          Bytes(block.proof, block.proof_len),
          {}};
}

/// For a command whose record FromBlock makes from its block: here, or where the handlers of the block's
/// commands are.
template <typename Block, typename Record, int (*kHandler)(const Record&),
          bool (*kUsable)(const Block&) = Usable>
int ServeBlock(request_frame* frame, const char* name) {
  return Serve<Block>(
      frame, name, [](Block& block) { return kHandler(FromBlock(block)); }, kUsable);
}

}  // namespace cipherkit
