#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "taurel/export.h"
#include "taurel/peer_connection.h"
#include "taurel/types.h"

namespace taurel {

/// Reserved for a receiver of the mixed playout; this engine takes none.
class AudioSinkInterface;

/// The entry to the engine. Thread-safe. Peer connections may outlive their factory.
class TAUREL_API PeerConnectionFactoryInterface {
 public:
  static constexpr std::int32_t kResultOk = 0;
  static constexpr std::int32_t kResultFailed = 10;

  struct FactoryReturn {
    std::unique_ptr<PeerConnectionFactoryInterface> factory;  ///< Null on failure.
    std::int32_t result = kResultOk;
    std::int64_t detail = 0;  ///< A MediaError on failure.
  };

  /// Trials ("Name/Value/Name/Value/") and variables are kept for the process and steer nothing.
  static void SetFieldTrails(const char* trials);
  static void UpdateFieldTrials(const char* name, const char* value);
  /// The value last given to a trial, or "".
  static std::string GetFieldTrial(const char* name);
  static void SetConfigIntVar(int id, int value);
  static int GetConfigIntVar(int id);
  static void SetConfigFloatVar(int id, float value);
  static float GetConfigFloatVar(int id);

  /// Reads the TAUREL_* settings (see README.md). Having no devices is not a failure. Never null.
  static std::unique_ptr<FactoryReturn> Create(const std::string& name, bool flag,
                                               AudioSinkInterface* audio_sink);

  virtual ~PeerConnectionFactoryInterface() = default;

  /// Copies `servers`. `observer` must outlive the connection. Frames are RGBA when `rgba_frames` is
  /// set, else I420.
  virtual std::unique_ptr<PeerConnectionInterface> CreatePeerConnection(const IceServer* servers,
                                                                        int server_count,
                                                                        RTCMediaCallback* observer,
                                                                        void* context, bool rgba_frames) = 0;

  /// The arrays belong to the engine and stay valid until the same thread enumerates again. A default
  /// record has an empty id when there is no device of its kind.
  virtual bool EnumDeviceInfo(DeviceInfo** cameras, std::int32_t* camera_count, DeviceInfo** outputs,
                              std::int32_t* output_count, DeviceInfo* default_output, DeviceInfo** inputs,
                              std::int32_t* input_count, DeviceInfo* default_input) = 0;

  /// Writes what the echo canceller hands on (16-bit mono PCM at 48 kHz) into `path`.
  virtual bool StartAecDump(const char* path) = 0;
  virtual void StopAecDump() = 0;
  /// Plays a WAV file once on the speaker started last, else on the default one.
  virtual bool StartPlayingFile(const std::string& path) = 0;

  /// The tests only report whether the devices that they need exist.
  virtual bool DoMicSpkLoopTest() = 0;
  virtual bool DoAudioDeviceLoopTest() = 0;
  virtual bool PlayAheadAudioDeviceLoopTest() = 0;
  virtual bool StartAudioInputTest() = 0;
  virtual bool StopAudioInputTest() = 0;

  /// These mutes hold for every peer connection of the factory.
  virtual bool MuteAdmSpeaker(bool mute) = 0;
  virtual bool MuteAdmMic(bool mute) = 0;
  virtual bool IsAudioOutputDeviceMuted() = 0;
  virtual bool GetSpeakerMute() = 0;
  virtual bool GetMicrophoneMute() = 0;

  /// Volumes (0 to 255) are stored only.
  virtual unsigned GetSpeakerVolume() = 0;
  virtual bool SetSpeakerVolume(unsigned volume) = 0;
  virtual unsigned GetMicrophoneVolume() = 0;
  virtual bool SetMicrophoneVolume(unsigned volume) = 0;

  /// Reads the device lists again; `detail` (may be null) receives 0.
  virtual bool RecreateADM(std::int64_t* detail) = 0;
};

}  // namespace taurel
