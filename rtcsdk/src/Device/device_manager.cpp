/*
 * Keeps ordered lists of the microphones, speakers and cameras that the engine reports.
 * InitDeviceInfo() replaces the lists outright, while DeviceMotify() compares them with a new
 * enumeration, edits them in place and reports what changed. Both go through Enumerate(), which
 * turns engine records into long-lived ones through Intern(), so the lists and their users can
 * hold plain pointers. One mutex guards lists and records, and the change function is called only
 * after it is released.
 */
#include "rtcsdk/device_manager.h"

#include <glog/logging.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>

#include "RTC/engine_access.h"

namespace OVRTCMediaSdk {
namespace {

using DeviceList = OVRTCMediaDeviceManager::DeviceList;

// Reads at most kSize - 1 characters, so a field without a terminator is not overrun: a full
// 128-byte field gives 127 characters.
template <std::size_t kSize>
std::string TextOf(const char (&field)[kSize]) {
  return {field, ::strnlen(field, kSize - 1)};
}

// For a removal, `device` is usually not the device that went away but the one now at the front of
// the list.
struct Change {
  bool added;
  OVRTCMediaDevice* device;
};

// Brings `current` in line with `fresh`, and describes each step as a camera's is reported.
std::vector<Change> Reconcile(DeviceList& current, const DeviceList& fresh) {
  std::vector<Change> changes;
  // Loops over a copy, because erase() would invalidate the iterators of `current`.
  for (OVRTCMediaDevice* device : DeviceList(current)) {
    if (OVRTCMediaDeviceManager::IsOldDev(device->id, fresh) >= 0) continue;
    current.erase(std::find(current.begin(), current.end(), device));
    // Names the device to fall back to. Only when the list has run empty is the removed device
    // itself named.
    changes.push_back({false, current.empty() ? device : current.front()});
  }
  for (OVRTCMediaDevice* device : fresh) {
    if (OVRTCMediaDeviceManager::IsOldDev(device->id, current) >= 0) continue;
    // A new device goes to the front, a display's audio output to the end. With current [A, B] and
    // fresh [B, C], A goes first and is reported as {false, B}; then C is added, giving [C, B] and
    // {true, C}.
    current.insert(device->form_factor == taurel::kFormFactorDisplay ? current.end() : current.begin(),
                   device);
    changes.push_back({true, device});
  }
  return changes;
}

}  // namespace

struct OVRTCMediaDeviceManager::State {
  struct Lists {
    DeviceList microphones;
    DeviceList speakers;
    DeviceList cameras;
  };

  Lists Enumerate(const char* operation);
  OVRTCMediaDevice* Intern(OVRTCMediaDevice device);
  static void TryToRotateFormFactor(DeviceList& speakers);

  // Atomic rather than under the mutex, because DeviceMotify() reads it after letting the mutex
  // go.
  std::atomic<DeviceEventFunction> on_change{nullptr};
  mutable std::mutex mutex;              // Guards everything below.
  std::deque<OVRTCMediaDevice> records;  // Only grows: users keep plain pointers into it.
  Lists lists;
};

OVRTCMediaDeviceManager* OVRTCMediaDeviceManager::getInstance() {
  // Never destroyed, so the device pointers handed out stay valid until the process ends.
  static auto* const instance = new OVRTCMediaDeviceManager;
  return instance;
}

OVRTCMediaDeviceManager::OVRTCMediaDeviceManager() : state_(std::make_unique<State>()) { InitDeviceInfo(); }

OVRTCMediaDeviceManager::~OVRTCMediaDeviceManager() = default;

// Returns the number of cameras. The lists are replaced without a call to the change function.
int OVRTCMediaDeviceManager::InitDeviceInfo() {
  const std::lock_guard lock(state_->mutex);
  state_->lists = state_->Enumerate("InitDeviceInfo");
  State::TryToRotateFormFactor(state_->lists.speakers);
  return state_->lists.cameras.size();
}

// Collects the reports under the mutex and delivers them after the block. A change function that
// calls a getter of this class would otherwise lock the same non-recursive mutex again.
void OVRTCMediaDeviceManager::DeviceMotify() {
  std::vector<Change> reports;
  {
    const std::lock_guard lock(state_->mutex);
    State::Lists& lists = state_->lists;
    const State::Lists fresh = state_->Enumerate("DeviceMotify");
    const bool microphones_changed = !Reconcile(lists.microphones, fresh.microphones).empty();
    const bool speakers_changed = !Reconcile(lists.speakers, fresh.speakers).empty();
    reports = Reconcile(lists.cameras, fresh.cameras);
    // Audio changes are not reported one by one. However many microphones and speakers came or
    // went, a single report with `added` false names the speaker now in front, and none is made if
    // no speaker is left.
    if ((microphones_changed || speakers_changed) && !lists.speakers.empty()) {
      reports.push_back({false, lists.speakers.front()});
    }
  }
  for (const Change& report : reports) {
    // Loaded anew for each report, so clearing the function partway stops the remaining calls.
    if (const DeviceEventFunction function = state_->on_change) function(report.added, report.device);
  }
}

OVRTCMediaDeviceManager::State::Lists OVRTCMediaDeviceManager::State::Enumerate(const char* operation) {
  struct EngineList {
    taurel::DeviceInfo* devices = nullptr;
    std::int32_t count = 0;
    taurel::DeviceInfo preferred;
  } cameras, speakers, microphones;
  // Without a peer factory this call leaves its outputs alone, so the counts stay 0 and all three
  // lists come out empty.
  Provider().EnumDeviceInfo(&cameras.devices, &cameras.count, &speakers.devices, &speakers.count,
                            &speakers.preferred, &microphones.devices, &microphones.count,
                            &microphones.preferred);

  const auto convert = [&](const EngineList& from, MediaDeviceType type) {
    DeviceList list;
    for (std::int32_t index = 0; index < from.count; ++index) {
      const taurel::DeviceInfo& info = from.devices[index];
      OVRTCMediaDevice device{TextOf(info.name), TextOf(info.id), type, taurel::kFormFactorUnknown};
      if (type == kMediaDeviceAudioOutput) {
        device.form_factor = info.form_factor;
        LOG(INFO) << operation << " FormFactor: " << info.form_factor;
      }
      // The preferred device moves to the front and the others keep the engine's order: [A, B, C]
      // with B preferred becomes [B, A, C]. Cameras have no preferred device.
      const bool is_default = type != kMediaDeviceCamera && device.id == TextOf(from.preferred.id);
      list.insert(is_default ? list.begin() : list.end(), Intern(std::move(device)));
    }
    return list;
  };
  // The order must match the members of Lists, which are all of the same type, so the compiler
  // would not notice a swap.
  return {convert(microphones, kMediaDeviceAudioInput), convert(speakers, kMediaDeviceAudioOutput),
          convert(cameras, kMediaDeviceCamera)};
}

// A device that was seen before keeps its record, so pointers stay comparable and the store stays small.
OVRTCMediaDevice* OVRTCMediaDeviceManager::State::Intern(OVRTCMediaDevice device) {
  // All four fields must match. A device that returns with another name or form factor gets a new
  // record, and the old one stays unchanged for those who still point to it.
  for (OVRTCMediaDevice& known : records) {
    if (known.id == device.id && known.type == device.type && known.name == device.name &&
        known.form_factor == device.form_factor) {
      return &known;
    }
  }
  // A deque does not move its elements when it grows at the end, so earlier pointers remain valid.
  // A vector would break them.
  return &records.emplace_back(std::move(device));
}

void OVRTCMediaDeviceManager::State::TryToRotateFormFactor(DeviceList& speakers) {
  LOG(INFO) << "Call TryToRotateFormFactor from InitDeviceInfo";
  if (speakers.size() < 2) return;
  LOG(INFO) << "Dump audio output device list:";
  for (const OVRTCMediaDevice* speaker : speakers) {
    LOG(INFO) << "deviceName: " << speaker->name << ", FormFactor: " << speaker->form_factor;
  }
  const std::int32_t form_factor = speakers.front()->form_factor;
  if (form_factor != taurel::kFormFactorDisplay) return;
  // Takes a display's output out of first place: [display, X, Y] becomes [X, Y, display]. It moves
  // one entry only.
  std::rotate(speakers.begin(), speakers.begin() + 1, speakers.end());
  LOG(INFO) << "FormFactor: " << form_factor
            << " is at the front of vector, rotate the FormFactor: " << form_factor
            << " to the end of the vector.";
}

void OVRTCMediaDeviceManager::SetDidMediaDeviceEvent(DeviceEventFunction function) {
  state_->on_change = function;
}

int OVRTCMediaDeviceManager::GetAudioInputDeviceNum() const { return GetAudioInputDevice().size(); }
int OVRTCMediaDeviceManager::GetAudioOutputDeviceNum() const { return GetAudioOutputDevice().size(); }
int OVRTCMediaDeviceManager::GetVideoDeviceNum() const { return GetVideoInputDevice().size(); }

// The list is copied under the mutex, so the caller can walk it while DeviceMotify() edits the
// original.
DeviceList OVRTCMediaDeviceManager::GetAudioInputDevice() const {
  const std::lock_guard lock(state_->mutex);
  return state_->lists.microphones;
}

DeviceList OVRTCMediaDeviceManager::GetAudioOutputDevice() const {
  const std::lock_guard lock(state_->mutex);
  return state_->lists.speakers;
}

DeviceList OVRTCMediaDeviceManager::GetVideoInputDevice() const {
  const std::lock_guard lock(state_->mutex);
  return state_->lists.cameras;
}

// Finds only devices that are listed now, not old records, and gives null for the rest. The type
// is compared as well, so an id shared by a microphone and a speaker is not ambiguous.
OVRTCMediaDevice* OVRTCMediaDeviceManager::GetDeviceByIdAndType(const std::string& id,
                                                                MediaDeviceType type) const {
  const std::lock_guard lock(state_->mutex);
  for (const DeviceList* list :
       {&state_->lists.microphones, &state_->lists.speakers, &state_->lists.cameras}) {
    for (OVRTCMediaDevice* device : *list) {
      if (device->type == type && device->id == id) return device;
    }
  }
  return nullptr;
}

// Gives the position of the id in `devices`, or -1 if it is not there. 0 is therefore a match, and
// callers test for >= 0.
int OVRTCMediaDeviceManager::IsOldDev(const std::string& id, DeviceList devices) {
  const auto found = std::find_if(devices.begin(), devices.end(),
                                  [&](const OVRTCMediaDevice* device) { return device->id == id; });
  return found == devices.end() ? -1 : found - devices.begin();
}

}  // namespace OVRTCMediaSdk
