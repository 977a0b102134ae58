#include "keystore/device_state.h"

#include <cstdlib>
#include <new>

#include "cipherkit/result_codes.h"
#include "keystore/device_records.h"
#include "log/log.h"
#include "pipeline/request_queue.h"

namespace cipherkit {
namespace {

struct Transition {
  DeviceState from;
  InnerEvent event;
  DeviceState to;
};

// Nothing leads out of kDestroyed.
constexpr Transition kTransitions[] = {
    {DeviceState::kNotActivated, InnerEvent::kActivated, DeviceState::kNoChannel},
    {DeviceState::kNotActivated, InnerEvent::kDestroyed, DeviceState::kDestroyed},
    {DeviceState::kNoChannel, InnerEvent::kChannelUp, DeviceState::kChannel},
    {DeviceState::kNoChannel, InnerEvent::kDeactivated, DeviceState::kNotActivated},
    {DeviceState::kNoChannel, InnerEvent::kDestroyed, DeviceState::kDestroyed},
    {DeviceState::kChannel, InnerEvent::kChannelLost, DeviceState::kNoChannel},
    {DeviceState::kChannel, InnerEvent::kDeactivated, DeviceState::kNotActivated},
    {DeviceState::kChannel, InnerEvent::kDestroyed, DeviceState::kDestroyed},
};

// Both put the device to work with the keys of its record. Without a record those are all zero, which anyone
// can compute; and send_inner_frame is exported, so an event need not come from the library.
constexpr InnerEvent kNeedDeviceRecord[] = {InnerEvent::kActivated, InnerEvent::kChannelUp};

bool NeedsDeviceRecord(InnerEvent event) {
  for (const InnerEvent needing : kNeedDeviceRecord) {
    if (needing == event) return true;
  }
  return false;
}

}  // namespace

DeviceState geDS_state = DeviceState::kNotActivated;

request_frame* NewInnerFrame(InnerEvent event) {
  void* const memory = std::malloc(sizeof(request_frame));
  if (!memory) {
    LogError(" malloc fail ! \r\n");
    return nullptr;
  }
  return new (memory) request_frame{static_cast<uint32_t>(event), 1, {0}, 0, PTHREAD_COND_INITIALIZER};
}

int send_inner_frame(InnerEvent event) {
  log_trace(__func__, __LINE__);
  request_frame* const frame = NewInnerFrame(event);
  if (!frame) return kErrNoMemory;
  const int result = PutInnerEvent(frame);
  if (result != kOk) release_frame(frame);
  return result;
}

void ApplyInnerEvent(InnerEvent event) {
  if (NeedsDeviceRecord(event) && !HasDeviceRecord()) {
    LogError("inner event 0x%04x ignored: there is no device record ! \r\n", static_cast<uint32_t>(event));
    return;
  }
  for (const Transition& transition : kTransitions) {
    if (transition.from == geDS_state && transition.event == event) {
      geDS_state = transition.to;
      return;
    }
  }
}

int RejectionCode() {
  switch (geDS_state) {
    case DeviceState::kNotActivated:
      return kErrNotActivated;
    case DeviceState::kNoChannel:
      return kErrNoChannel;
    case DeviceState::kDestroyed:
      return kErrDeviceDestroyed;
    default:
      return kErrCommandNotProcessed;
  }
}

}  // namespace cipherkit
