/*
 * Holds what the methods of OVRTCMediaProvider share: the engine's factory and peer in guarded
 * slots, and the current stream and track handles as atomics, where null means none. A single
 * handle can be read without a lock, but steps spanning several need stream_mutex.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "RTC/engine_access.h"

namespace OVRTCMediaSdk {

struct OVRTCMediaProvider::State {
  void* CreateScreenStream(const std::string& stream_id,
                           const std::function<void*(Peer*, const char*, int)>& make_track);
  void MuteCameraTrack(void* track, bool mute);

  GuardedSlot<Factory*> factory;  // Owned.
  GuardedSlot<Peer*> peer;        // Owned.
  std::mutex peer_creation_mutex;
  std::atomic<std::int64_t> factory_detail{0};

  std::mutex stream_mutex;  // Keeps stream creation and the final teardown apart.
  std::atomic<void*> local_stream{nullptr};
  std::atomic<void*> screen_stream{nullptr};
  std::atomic<void*> audio_track{nullptr};
  std::atomic<void*> video_track{nullptr};
  std::atomic<void*> screen_track{nullptr};
  std::atomic<bool> camera_muted{false};

  // Guards viewed_tracks only.
  std::mutex viewed_tracks_mutex;
  std::set<void*> viewed_tracks;
};

}  // namespace OVRTCMediaSdk
