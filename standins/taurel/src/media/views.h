#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/call_gate.h"
#include "core/handles.h"
#include "core/rate_meter.h"
#include "taurel/video_frame.h"

namespace taurel {

/// The frame callbacks of one track. Thread-safe.
///
/// While there are any, a thread of its own converts the newest picture once and hands it to each, so a
/// slow view never holds up capture or decoding, and a callback may call into the engine.
class Views : public std::enable_shared_from_this<Views> {
 public:
  explicit Views(PixelFormat format) : format_(format) {}

  /// Replaces an earlier callback of the same `user`. False once closed.
  bool Add(FrameCallback callback, void* user);
  /// Removes the view `user`, or all, and waits for its running call. False once closed.
  bool Remove(std::optional<void*> user);
  /// Ends the deliveries without waiting.
  void Close();
  /// Closed, and no call is running.
  bool finished() const;

  void Offer(GstSample* picture);
  std::int64_t frames_per_second() { return delivered_.PerSecond(); }

 private:
  struct View {
    void* user = nullptr;
    FrameCallback callback;
    CallGate gate;
    bool removed = false;
  };
  using ViewList = std::vector<std::shared_ptr<View>>;

  ViewList Retire(std::optional<void*> user);
  bool Watched() const;
  void Deliver();

  const PixelFormat format_;
  RateMeter delivered_;
  mutable std::mutex mutex_;  // Guards the members below and View::removed.
  std::condition_variable changed_;
  ViewList views_;  // A removed view stays until its last call has returned.
  SamplePtr newest_;
  bool delivering_ = false;
  bool closed_ = false;
};

}  // namespace taurel
