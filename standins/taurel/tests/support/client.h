#pragma once

#include <atomic>
#include <nlohmann/json.hpp>
#include <optional>

#include "support/recorder.h"
#include "support/stage.h"
#include "support/web_socket.h"

namespace taurel_testing {

struct ClientOptions {
  std::string id = {};      ///< The member id, where it is not the person's name.
  std::string camera = {};  ///< A device id, where it is not the person's own.
  bool send_audio = true;
  bool send_video = true;
  bool receive = true;
  bool rgba = true;
  std::vector<taurel::IceServer> ice_servers = {};
  std::function<std::string(std::string)> edit_answer = {};
};

/// The least that drives the engine against the local media server: it joins, publishes with a small
/// layer, subscribes to everything and obeys "sub_video".
class Client : public Recorder {
 public:
  /// `server` holds the media server's "url" and "ca_file".
  Client(Stage& stage, const nlohmann::json& server, const Person& person, ClientOptions options = {});
  ~Client() override;

  taurel::PeerConnectionInterface& engine() { return *connection_; }
  taurel::StreamHandle stream() const { return stream_; }
  taurel::TrackHandle camera() const { return camera_; }
  taurel::TrackHandle microphone() const { return microphone_; }
  taurel::TrackHandle RemoteTrack(const std::string& stream_id);
  PatternWatcher& View(const std::string& stream_id);

  [[nodiscard]] bool Sees(const std::string& stream_id, std::uint32_t color);
  [[nodiscard]] bool SeesAndHears(const Person& other);
  const std::string& speaker_file() const { return speaker_file_; }
  /// One number of the present statistics; -1 when it is missing.
  long Stat(const std::string& track_id_or_type, const std::string& name);

  void Request(const std::string& type, nlohmann::json body);
  void SendText(const std::string& text);
  void AskForMainLayer(const std::string& stream_id);

 private:
  void OnGetLocalDescriptionSuccess(const char* sdp, void*) override;
  void OnAddRemoteVideoTrack(taurel::TrackHandle track, const char* stream_id, void*) override;
  void OnIceCandidate(const char* candidate, const char*, int, int rtt_ms, taurel::NetworkType) override;
  void OnRenegotiationNeeded(taurel::SignalingState) override;
  void OnReceivedMsgFromRemoteDataChannel(const char* data, int size) override;

  void Publish(const Person& person);
  void HandleMessage(const nlohmann::json& message);
  void SendOffer(const std::string& type, nlohmann::json body);

  const ClientOptions options_;
  const std::string id_;
  const std::string speaker_file_;
  std::atomic<bool> published_{false};
  std::atomic<int> request_count_{0};
  taurel::StreamHandle stream_ = nullptr;
  taurel::TrackHandle camera_ = nullptr;
  taurel::TrackHandle microphone_ = nullptr;
  std::mutex mutex_;  // Guards the three members below.
  std::string offer_;
  std::map<std::string, taurel::TrackHandle> tracks_;
  std::map<std::string, PatternWatcher> views_;
  WebSocket socket_;
  std::unique_ptr<taurel::PeerConnectionInterface> owned_connection_;
  // For the callbacks, which may still run while the owner above is being emptied.
  taurel::PeerConnectionInterface* const connection_;
};

}  // namespace taurel_testing
