#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rtcsdk/media_device.h"

namespace OVRTCMediaSdk {

/// The process's lists of cameras, speakers and microphones, and the audio device controls. Thread-safe.
/// The lists are empty until the provider has an engine factory; each new factory refreshes them silently.
class RTCSDK_API OVRTCMediaDeviceManager {
 public:
  using DeviceList = std::vector<OVRTCMediaDevice*>;
  /// Called with no lock held, on the thread that runs DeviceMotify():
  /// - (true, the camera) for each new camera;
  /// - (false, the first remaining camera, or the removed one if none is left) for each removed camera;
  /// - (false, the first speaker) once after any change of the microphones or speakers.
  using DeviceEventFunction = void (*)(bool added, OVRTCMediaDevice* device);

  /// The process's manager, which is never destroyed.
  static OVRTCMediaDeviceManager* getInstance();
  /// Reads the lists.
  OVRTCMediaDeviceManager();
  ~OVRTCMediaDeviceManager();

  /// Reads the lists afresh and reports nothing. Defaults stand first, except that a display's audio output
  /// goes last. Returns the number of cameras.
  int InitDeviceInfo();
  /// Applies and reports what has changed. New devices go first, a display's audio output last.
  void DeviceMotify();
  /// Replaces the function; null reports nothing.
  void SetDidMediaDeviceEvent(DeviceEventFunction function);

  /// The lengths and copies of the lists as they are now.
  int GetAudioInputDeviceNum() const;
  int GetAudioOutputDeviceNum() const;
  int GetVideoDeviceNum() const;
  DeviceList GetAudioInputDevice() const;
  DeviceList GetAudioOutputDevice() const;
  DeviceList GetVideoInputDevice() const;
  OVRTCMediaDevice* GetDeviceByIdAndType(const std::string& id, MediaDeviceType type) const;
  /// The position of `id` in `devices`, or -1.
  static int IsOldDev(const std::string& id, DeviceList devices);

  // These act on the current peer connection; without one they do nothing and return false.
  bool StartAudioInputDev(const std::string& id);
  bool StartAudioOutputDev(const std::string& id);
  bool StopAudioInputDev();
  bool StopAudioOutputDev();
  void MuteAudioOutputDev();
  void UnmuteAudioOutputDev();
  /// The level arrives with the connection's next statistics report.
  void GetInputLevelAsync();

  // These are the provider's operations of the same names.
  bool StartPlayingFile(const std::string& path);
  bool DoMicSpkLoopTest();
  bool PlayAheadAudioDeviceLoopTest();
  bool StartAudioInputTest();
  bool StopAudioInputTest();
  bool IsAudioOutputDeviceMuted();
  bool MuteAdmSpeaker(bool mute);
  bool MuteAdmMic(bool mute);
  bool GetSpeakerMute();
  bool GetMicrophoneMute();
  unsigned GetSpeakerVolume();
  bool SetSpeakerVolume(unsigned volume);
  unsigned GetMircophoneVolume();
  bool SetMircophoneVolume(unsigned volume);

 private:
  struct State;

  const std::unique_ptr<State> state_;
};

}  // namespace OVRTCMediaSdk
