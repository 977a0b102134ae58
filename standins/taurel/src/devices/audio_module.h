#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "core/pipeline.h"
#include "core/tap.h"
#include "devices/audio_controls.h"
#include "devices/device.h"
#include "devices/echo_canceller.h"

namespace taurel {

/// The microphone and the speaker of one peer connection. Thread-safe; opening a device blocks.
class AudioModule {
 public:
  AudioModule(DeviceCatalog catalog, std::shared_ptr<AudioControls> controls,
              std::function<void()> on_capture_failure);

  /// A device that cannot be opened leaves the running one alone.
  bool Start(DeviceType type, const std::string& id);
  void Stop(DeviceType type);
  /// Starts the default device unless the application has made a choice. False when there is no device.
  bool StartUnlessChosen(DeviceType type);
  bool Reopen();

  void MuteSpeaker(bool mute) { speaker_muted_ = mute; }
  bool speaker_muted() const { return speaker_muted_ || controls_->speaker_muted; }
  bool microphone_muted() const { return controls_->microphone_muted; }

  /// Publishes on the microphone's thread.
  Tap<const AudioBlock&>& captured() { return captured_; }
  /// Asks on the speaker's thread; each receiver adds its sound to the block.
  Tap<AudioBlock&>& playout() { return playout_; }

 private:
  struct Side {
    enum class Wish { kUndecided, kRunning, kStopped };
    Wish wish = Wish::kUndecided;
    std::string id;
    std::unique_ptr<Pipeline> pipeline;
  };

  Side& SideOf(DeviceType type) { return type == kDeviceAudioInput ? microphone_ : speaker_; }
  bool Open(DeviceType type, const std::string& id);
  std::unique_ptr<Pipeline> OpenMicrophone(const Device& device);
  std::unique_ptr<Pipeline> OpenSpeaker(const Device& device);
  void HandleCaptured(AudioBlock& block);
  void FillPlayout(GstBuffer* buffer);

  const DeviceCatalog catalog_;
  const std::shared_ptr<AudioControls> controls_;
  const std::function<void()> on_capture_failure_;
  std::atomic<bool> speaker_muted_{false};
  std::atomic<bool> cancelling_echo_{false};
  EchoCanceller echo_canceller_;
  Tap<const AudioBlock&> captured_;
  Tap<AudioBlock&> playout_;
  std::mutex mutex_;  // Guards the two sides; the device threads never take it.
  Side microphone_;
  Side speaker_;
};

}  // namespace taurel
