#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "rtcsdk/export.h"
#include "taurel/peer_connection_factory.h"

namespace OVRTCMediaSdk {

/// The process's owner of the engine: its factory, the one current peer connection, and the local streams and
/// tracks. Thread-safe. An operation that lacks its engine object does nothing and returns null, false, 0 or
/// -1.
///
/// A user of the SDK needs only the first group of operations.
class RTCSDK_API OVRTCMediaProvider {
 public:
  /// The detail code of an engine that was refused the microphone.
  static constexpr std::int64_t kDetailAccessDenied = 0x80070005;

  /// The process's provider, which is never destroyed.
  static OVRTCMediaProvider* getInstance();
  OVRTCMediaProvider();
  /// Deletes the peer connection, then the factory.
  ~OVRTCMediaProvider();

  /// Makes a new factory from the values in OVRTCMediaSetting and refreshes the device lists.
  bool createPeerFactory(const std::string& name);
  void releasePeerFactory();
  bool hasPeerFactory() const;
  /// Why the last createPeerFactory() failed; 0 before any.
  std::int64_t getFactoryDetailCode() const;
  /// False makes the bit-rate allocator ignore the bandwidth estimate; true changes nothing.
  void UpdateFieldTrails(bool media_server_meeting);
  void SetConfigIntVar(int id, int value);
  int GetConfigIntVar(int id);
  void SetConfigFloatVar(int id, float value);
  float GetConfigFloatVar(int id);

  /// `ice_servers` is an array of {"url", "username", "credential"}; only "url" is needed. An existing peer
  /// connection is kept and returned.
  taurel::PeerConnectionInterface* createPeerConnection(nlohmann::json ice_servers,
                                                        taurel::RTCMediaCallback* observer,
                                                        std::string unused, bool rgba_frames);
  /// One that the caller owns and that never becomes the current one.
  std::unique_ptr<taurel::PeerConnectionInterface> createSeparatePeerConnection(
      const nlohmann::json& ice_servers, taurel::RTCMediaCallback* observer, bool rgba_frames);
  /// Deletes the current peer connection, and the streams and tracks with it.
  void releasePeerConnection();
  /// Another thread may delete it at any time.
  taurel::PeerConnectionInterface* getCurrentAvengine() const;

  /// The description arrives at the peer connection's observer.
  void mediaCreateOffer(taurel::RTCOfferAnswerOptionsExt options);
  void mediaCreateAnswer(void* unused, taurel::RTCOfferAnswerOptionsExt options);
  bool mediaSetRemoteSdp(void* unused, const char* sdp, taurel::SdpDirectionType direction);
  /// A null `peer` means the current one. Without any the result is 0 and `completion` is not called.
  int mediaSetLocalSdp(taurel::PeerConnectionInterface* peer, const char* sdp,
                       taurel::SdpDirectionType direction, std::function<void(bool)> completion);
  /// Both give the engine's result, or -1 without a peer connection.
  int createLocDataChannel(const char* label);
  int sendMsgWithDataChannel(const char* data, int length);

  /// Clears `audio` or `video` when that device cannot be opened. The camera always runs at 1280x720 and 20
  /// frames a second; the size and rate given only tune the microphone track.
  void* createVideoStreamWithId(std::string stream_id, std::string camera_id, bool& audio, bool& video,
                                int width, int height, int frame_rate, bool enable_video, bool enable_audio);
  /// The same with the stream's effect settings, which the engine does not have: they are taken and not used.
  void* createVideoStreamWithId(std::string stream_id, std::string camera_id, bool& audio, bool& video,
                                int width, int height, int frame_rate, bool enable_video, bool enable_audio,
                                bool enable_beautifier, int background_picture_index,
                                bool background_blur_supported, bool beauty_supported,
                                std::string beauty_type, bool background_blur_on_gpu, bool hand_recognition,
                                bool green_screen_mode, std::string cache_path,
                                std::string background_picture_path);
  /// The screen track runs at OVRTCMediaSetting::GetMSFps(); the second form names the window to share.
  void* createScreenStreamWithId(const std::string& stream_id);
  void* createScreenStreamWithId(const std::string& stream_id, std::int64_t window_id, bool is_screen,
                                 const std::string& title);
  /// A camera track that belongs to no stream yet, or null.
  void* createCameraTrack(const std::string& track_id, const std::string& camera_id);

  /// The engine's handles of the local media, or null.
  void* getLocalStream() const;
  void* getScreenStream() const;
  void* getAudioTrack() const;
  void* getVideoTrack() const;
  void* getScreenTrack() const;
  /// Takes a camera switch over.
  void SetLocalVideoTrack(void* track);
  /// Outlives the camera track, so that its successor can take the mute over.
  bool isCameraMuted() const;

  /// The mute state of one track in the engine.
  void muteLocalAudioTrack(void* track);
  void unmuteLocalAudioTrack(void* track);
  void muteLocalVideoTrack(void* track);
  void unmuteLocalVideoTrack(void* track);
  /// These take a track out of the local or the screen stream, and give the engine's result or -1.
  int rmvAudiotrack(void* track);
  int rmvVideoTrack(void* track);
  int rmvScreenTrack(void* track);
  /// Whatever is destroyed here is also forgotten by the getters above.
  void destroyAudioTrack(void* track);
  void destroyVideoTrack(void* track);
  void destroyScreenTrack(void* track);
  void destroyStream(void* stream);
  void destroyCurStream();
  /// The text stays valid until the same thread asks again; "" for a null track.
  const char* GetLocalTrackIdByTrack(void* track);
  const char* GetLocalAudioTrackIdByTrack(void* track);
  /// Destroys the screen track; the screen stream stays.
  void stopScreenShare();
  /// Destroys all three tracks and the camera-and-microphone stream.
  void disConnectCurVideo();

  /// The receivers of a track's frames; each gives the engine's result, or -1 without a peer connection.
  int regUICallbackForVideoTrack(void* unused, void* track, taurel::FrameCallback callback, void* user,
                                 bool local, bool flag);
  int unregUICallbackForVideoTrack(void* unused, void* track, void* user, bool local);
  int unregAllUICallbackForVideoTrack(void* unused, void* track, bool local);
  /// The frame callback for a `view` that is an OVRTCRenderView.
  static void DeliverFrame(std::unique_ptr<taurel::VideoFrame> frame, void* view);

  /// The arrays stay valid until the same thread enumerates again.
  bool EnumDeviceInfo(taurel::DeviceInfo** cameras, std::int32_t* camera_count, taurel::DeviceInfo** outputs,
                      std::int32_t* output_count, taurel::DeviceInfo* default_output,
                      taurel::DeviceInfo** inputs, std::int32_t* input_count,
                      taurel::DeviceInfo* default_input);
  /// These give the factory's result unchanged, or false and 0 without a factory.
  bool startMediaAecDump(const char* path);
  void stopMediaAecDump();
  bool StartPlayingFile(const std::string& path);
  bool DoMicSpkLoopTest();
  bool DoAudioDeviceLoopTest();
  bool PlayAheadAudioDeviceLoopTest();
  bool StartAudioInputTest();
  bool StopAudioInputTest();
  bool IsAudioOutputDeviceMuted();
  bool GetSpeakerMute();
  bool GetMicrophoneMute();
  bool MuteAdmSpeaker(bool mute);
  bool MuteAdmMic(bool mute);
  unsigned GetSpeakerVolume();
  bool SetSpeakerVolume(unsigned volume);
  unsigned GetMircophoneVolume();
  bool SetMircophoneVolume(unsigned volume);
  bool RecreateADM(std::int64_t* detail);
  /// These two need the current peer connection, not the factory.
  bool muteSpeaker(bool mute);
  bool ResetAudioDeviceModule();

 private:
  friend class EngineAccess;
  struct State;

  const std::unique_ptr<State> state_;
};

}  // namespace OVRTCMediaSdk
