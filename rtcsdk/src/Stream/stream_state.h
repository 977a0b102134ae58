#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Stream/stream_parameters.h"
#include "rtcsdk/guarded_slot.h"
#include "rtcsdk/media_stream.h"

namespace OVRTCMediaSdk {

struct OVRTCMediaStream::State {
  explicit State(OVRTCMediaStream* stream) : loans(stream) {}

  template <typename T>
  T Parameter(T StreamParameters::*member) const {
    const std::lock_guard lock(mutex);
    return parameters.*member;
  }

  // These two expect the mutex to be held.
  /// The track that new views are attached to.
  void* ViewedTrack() const;
  /// Takes the views off the track that they are on and puts them on `track`, which may be null.
  void MoveViewsTo(void* track);

  /// The events that name the stream run inside it.
  GuardedSlot<OVRTCMediaStream*> loans;

  /// Guards everything below. Taken after a directory's mutex, never before it.
  mutable std::mutex mutex;
  StreamParameters parameters;
  void* engine_stream = nullptr;
  void* remote_track = nullptr;
  std::string video_track_id;
  std::string audio_track_id;
  /// Each view with the track that it is registered on. The provider's camera may be a later stream's by now.
  std::unordered_map<OVRTCRenderView*, void*> views;
  std::weak_ptr<StreamDirectory> directory;
};

}  // namespace OVRTCMediaSdk
