#include "pipeline/placement.h"

#include <sched.h>

namespace cipherkit {
namespace {

/// Below this, moving the control thread costs about as much as the caches that it saves.
constexpr uint32_t kBytesWorthTheMove = 64 * 1024;

struct InputSize {
  template <typename Other>
  uint32_t operator()(const Other&) const {
    return 0;
  }
  uint32_t operator()(const MessageArguments& arguments) const { return arguments.input.size; }
  uint32_t operator()(const HashArguments& arguments) const { return arguments.data.size; }
  uint32_t operator()(const VerifyArguments& arguments) const { return arguments.data.size; }
  uint32_t operator()(const DataArguments& arguments) const { return arguments.input.size; }
  uint32_t operator()(const StreamArguments& arguments) const { return arguments.input.size; }
  uint32_t operator()(const OrgArguments& arguments) const { return arguments.input.size; }
};

struct Placement {
  bool started = false;
  cpu_set_t everywhere;
  int pinned_to = -1;
};

/// Only the control thread moves.
Placement g_placement;

}  // namespace

int ProcessorToServe(const Arguments& arguments) {
  if (std::visit(InputSize{}, arguments) < kBytesWorthTheMove) return -1;
  const int processor = sched_getcpu();
  return processor < CPU_SETSIZE ? processor : -1;
}

void MoveToServe(const request_frame& frame) {
  if (!g_placement.started) {
    g_placement.started = sched_getaffinity(0, sizeof g_placement.everywhere, &g_placement.everywhere) == 0;
    if (!g_placement.started) return;
  }
  const int processor = IsInnerEvent(frame) ? -1 : static_cast<const Frame&>(frame).processor;
  if (processor == g_placement.pinned_to) return;
  cpu_set_t only;
  CPU_ZERO(&only);
  if (processor >= 0) CPU_SET(processor, &only);
  const cpu_set_t& allowed = processor >= 0 ? only : g_placement.everywhere;
  // A processor that the host has since taken from the process is refused; the thread then stays put.
  if (sched_setaffinity(0, sizeof allowed, &allowed) == 0) g_placement.pinned_to = processor;
}

}  // namespace cipherkit
