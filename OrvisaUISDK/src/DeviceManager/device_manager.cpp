/*
 * Keeps track of the microphone, speaker and camera in use, and tells the service, the stored
 * preferences and the monitoring log about changes. A Role describes each kind of device, so that
 * Current, IndexOfCurrent, Switch and ReturnToFirst can serve them all. Changes come from the
 * setters and from the SDK's plugging events. mutex_ guards the current devices, the service
 * pointer and the resolution index, and is released before a method that takes it again is called.
 */
#include "DeviceManager/device_manager.h"

#include <glog/logging.h>

#include <algorithm>

#include "MeetingHttp/rlx_logger.h"
#include "Utils/user_persistent_data.h"
#include "rtcsdk/device_manager.h"

using OVRTCMediaSdk::OVRTCMediaDeviceManager;

// Holds what differs between the kinds of device. The member pointers let shared code reach the
// right field, SDK list and service call without a switch over the type.
struct OVDeviceManager::Role {
  OVRTCMediaSdk::MediaDeviceType type;
  // The manager's field for the device in use, read and written as this->*role.current.
  Device* OVDeviceManager::*current;
  OVRTCMediaDeviceManager::DeviceList (OVRTCMediaDeviceManager::*list)() const;
  // Called by Switch alone; after ReturnToFirst the service hears of the change through
  // ChangeAudioDeviceForPlugin.
  void (OVDeviceSwitcher::*change)(Device*);
  // The texts of the monitoring records.
  const char* action;
  // Stands for a missing earlier device in the records of Switch, as the next one does in those of
  // ReturnToFirst. The microphone has a different text for each.
  const char* none_before_choice;
  const char* none_before_plugging;

  OVRTCMediaDeviceManager::DeviceList Devices() const {
    return (OVRTCMediaDeviceManager::getInstance()->*list)();
  }

  Device* First() const {
    const auto devices = Devices();
    return devices.empty() ? nullptr : devices.front();
  }
};

// The values have to follow the order of Role's fields. The compiler would not notice if the texts
// at the end changed places.
const OVDeviceManager::Role OVDeviceManager::kMicrophone = {OVRTCMediaSdk::kMediaDeviceAudioInput,
                                                            &OVDeviceManager::audio_input_,
                                                            &OVRTCMediaDeviceManager::GetAudioInputDevice,
                                                            &OVDeviceSwitcher::ChangeAudioInputDevice,
                                                            "switchAudioInputDevice",
                                                            "no micrphone",
                                                            "no mic"};
const OVDeviceManager::Role OVDeviceManager::kSpeaker = {OVRTCMediaSdk::kMediaDeviceAudioOutput,
                                                         &OVDeviceManager::audio_output_,
                                                         &OVRTCMediaDeviceManager::GetAudioOutputDevice,
                                                         &OVDeviceSwitcher::ChangeAudioOutputDevice,
                                                         "switchAudioOutputDevice",
                                                         "no speaker",
                                                         "no speaker"};
const OVDeviceManager::Role OVDeviceManager::kCamera = {OVRTCMediaSdk::kMediaDeviceCamera,
                                                        &OVDeviceManager::video_input_,
                                                        &OVRTCMediaDeviceManager::GetVideoInputDevice,
                                                        &OVDeviceSwitcher::ChangeVideoInputDevice,
                                                        "switchVideoDevice",
                                                        "no camera",
                                                        "no camera"};

OVDeviceManager* OVDeviceManager::getInstance() {
  // Made at the first call, once even if several threads arrive together.
  static OVDeviceManager instance;
  return &instance;
}

void OVDeviceManager::InitWithConferenceManager(OVDeviceSwitcher* service) {
  {
    const std::lock_guard lock(mutex_);
    service_ = service;
  }
  // Registered after service_ is set, so that an event arriving at once finds the service. The
  // lock is already released, as both the event and InitCurrentDevice take it.
  OVRTCMediaDeviceManager::getInstance()->SetDidMediaDeviceEvent(&OVRTCMediaDeviceChangeEvent);
  InitCurrentDevice();
}

void OVDeviceManager::DetachConferenceManager(const OVDeviceSwitcher* service) {
  const std::lock_guard lock(mutex_);
  // Compared first, so that a service detaching late does not unhook another that has taken its
  // place.
  if (service_ == service) service_ = nullptr;
}

void OVDeviceManager::InitCurrentDevice() {
  const std::string stored_id = UserPersistentData::getInstance()->LoadPreferences(kCamera.type);
  // The stored id may belong to a camera that is no longer there; a null result falls back to the
  // first one listed.
  Device* const stored_camera = stored_id.empty() ? nullptr : GetDeviceByAndType(stored_id, kCamera.type);
  {
    const std::lock_guard lock(mutex_);
    // Microphone and speaker start from the first device listed, not from a stored choice. If none
    // is listed they keep their value, whereas the camera becomes null.
    if (Device* const first = kMicrophone.First()) audio_input_ = first;
    if (Device* const first = kSpeaker.First()) audio_output_ = first;
    video_input_ = stored_camera ? stored_camera : kCamera.First();
  }
  ApplyVideoDefinition();
}

OVDeviceManager::Device* OVDeviceManager::GetCurrentAudioInput() const { return Current(kMicrophone); }

OVDeviceManager::Device* OVDeviceManager::GetCurrentAudioOutput() const { return Current(kSpeaker); }

OVDeviceManager::Device* OVDeviceManager::GetCurrentVideoInput() const { return Current(kCamera); }

int OVDeviceManager::GetCurrentAudioInputIndex() const { return IndexOfCurrent(kMicrophone); }

int OVDeviceManager::GetCurrentAudioOutputIndex() const { return IndexOfCurrent(kSpeaker); }

int OVDeviceManager::GetCurrentVideoInputIndex() const { return IndexOfCurrent(kCamera); }

OVDeviceManager::Device* OVDeviceManager::GetDeviceByAndType(const std::string& id,
                                                             OVRTCMediaSdk::MediaDeviceType type) const {
  return OVRTCMediaDeviceManager::getInstance()->GetDeviceByIdAndType(id, type);
}

void OVDeviceManager::SetCurrentAudioInputDevId(Device* device) { Switch(kMicrophone, device); }

void OVDeviceManager::SetCurrentAudioOutputDevId(Device* device) { Switch(kSpeaker, device); }

void OVDeviceManager::SetCurrentVideoDevId(Device* device) {
  Switch(kCamera, device);
  {
    const std::lock_guard lock(mutex_);
    // Makes the new camera get its resolution. If the index stayed at 1 and the service's
    // definition were 1 too, SetVideoResolutionIndex would see no change and skip the call for
    // 1920x1080. From 0 it sees one.
    video_resolution_index_ = 0;
  }
  ApplyVideoDefinition();
}

void OVDeviceManager::SetCurrentAudioDeviceForPlugin() {
  ReturnToFirst(kSpeaker);
  ReturnToFirst(kMicrophone);
}

int OVDeviceManager::GetCurrentVideoResolutionIndex() const {
  const std::lock_guard lock(mutex_);
  return video_resolution_index_;
}

void OVDeviceManager::SetVideoResolutionIndex(int index) {
  const std::lock_guard lock(mutex_);
  LOG(INFO) << "OVDeviceManager::SetVideoResolutionIndex val before =" << video_resolution_index_
            << " val set=" << index;
  // Without a camera the index is not stored either.
  if (!video_input_) return;
  // The index is stored even when there is no service to tell. Going from 0 to 1 asks for
  // 1920x1080, and back to 0 for 1280x720; other values are kept without a call.
  if (std::exchange(video_resolution_index_, index) != index && service_) {
    if (index == 0) service_->ChangeVideoResolute(video_input_, 1280, 720);
    if (index == 1) service_->ChangeVideoResolute(video_input_, 1920, 1080);
  }
  LOG(INFO) << "OVDeviceManager::SetVideoResolutionIndex val after =" << video_resolution_index_;
}

bool OVDeviceManager::StartPlayFile(const std::string& path) {
  return OVRTCMediaDeviceManager::getInstance()->StartPlayingFile(path);
}

void OVDeviceManager::OVRTCMediaDeviceChangeEvent(bool added, Device* device) {
  OVDeviceManager* const self = getInstance();
  // An event without a device is handled as an audio change.
  if (!device || device->type != kCamera.type) {
    // Takes mutex_ for each role itself, so it has to run before the lock below. The service is
    // then told once for speaker and microphone together.
    self->SetCurrentAudioDeviceForPlugin();
    const std::lock_guard lock(self->mutex_);
    if (self->service_) self->service_->ChangeAudioDeviceForPlugin();
  } else if (Device* const camera = added ? device : kCamera.First()) {
    // A camera just plugged in is chosen at once; after a removal it is the first one still
    // listed.
    self->SetCurrentVideoDevId(camera);
  } else {
    // Forgetting the last camera makes plugging it in again a switch.
    const std::lock_guard lock(self->mutex_);
    self->video_input_ = nullptr;
  }
}

OVDeviceManager::Device* OVDeviceManager::Current(const Role& role) const {
  const std::lock_guard lock(mutex_);
  return this->*role.current;
}

int OVDeviceManager::IndexOfCurrent(const Role& role) const {
  const Device* const current = Current(role);
  // A negative result becomes 0, as does having no current device, so 0 can mean the first entry
  // or none.
  return current ? std::max(OVRTCMediaDeviceManager::IsOldDev(current->id, role.Devices()), 0) : 0;
}

void OVDeviceManager::Switch(const Role& role, Device* device) {
  std::unique_lock lock(mutex_);
  const Device* const before = this->*role.current;
  // Compared by id, so another object for the same device is not a switch. A null device leaves
  // the present one in place.
  if (!device || (before && before->id == device->id)) return;
  this->*role.current = device;
  UserPersistentData::getInstance()->SavePreferences(role.type, device->id);
  // Called under the lock, so DetachConferenceManager cannot complete while the service is in use
  // here. Without a service the choice is still kept and stored.
  if (service_) (service_->*role.change)(device);
  // The record needs no guarded field, so the mutex is not held while it is passed on.
  lock.unlock();
  monitor::Action({{"value", role.action},
                   {"before", before ? before->ToString() : role.none_before_choice},
                   {"after", device->ToString()}});
}

// Unlike Switch, it does not compare the devices, so a record goes out even if the first one was
// already in use. With an empty list the current device stays and the record has no "after".
void OVDeviceManager::ReturnToFirst(const Role& role) {
  std::unique_lock lock(mutex_);
  const Device* const before = this->*role.current;
  nlohmann::json record = {{"value", role.action},
                           {"before", before ? before->ToString() : role.none_before_plugging}};
  if (Device* const first = role.First()) {
    this->*role.current = first;
    record["after"] = first->ToString();
    UserPersistentData::getInstance()->SavePreferences(role.type, first->id);
  }
  lock.unlock();
  monitor::Action(std::move(record));
}

void OVDeviceManager::ApplyVideoDefinition() {
  std::unique_lock lock(mutex_);
  if (!service_) return;
  const int definition = service_->VideoDefinition();
  // SetVideoResolutionIndex locks mutex_ itself, so it must be free by then.
  lock.unlock();
  SetVideoResolutionIndex(definition);
}
