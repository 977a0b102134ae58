#pragma once

#include <deque>
#include <memory>
#include <string>

#include "MediaStatus/media_object.h"
#include "MediaStatus/media_stats_source.h"
#include "Utils/worker_thread.h"

class OVFeedClient;

/// Asks the media connection for statistics once a second, sends every ten reports as monitoring
/// records and watches the microphone. It belongs to one conference service and runs on its thread.
class OVMediaStatusService {
 public:
  ~OVMediaStatusService();

  /// Only the first call binds.
  void InitMediaStats(OVMediaStatsSource* conference);
  void StartUpdateMediaStats();
  /// The samples of the interrupted batch go out with the next one.
  void StopUpdateMediaStats();

  /// Takes one report; the tenth sends the batch.
  void UploadMediaStats(const nlohmann::json& report);
  /// Checks one sample of the microphone for lasting silence and for a stalled sender.
  void ObserverPublisher(const nlohmann::json& sample);
  void UploadMedisRlxStats();
  /// `kind` is "audio", "video" or "hardwareStatus".
  void HandleRecvMediaStatusToRlx(const OVMediaObject* object, const std::string& kind);
  void HandleSendMediaStatusToRlx();

  OVMediaObject* FindMediaObjectBySSRC(const std::string& ssrc);
  OVMediaObject* FindMediaObjectByType(const std::string& type);
  /// The last remote client with that "audio" or "video" track.
  OVFeedClient* GetClientWithTrackId(const std::string& trackId, const std::string& kind) const;

 private:
  /// An error that is reported once after `limit` bad checks in a row, and its recovery.
  struct Alarm {
    int limit;
    const char* code;
    const char* recovery;
    int run = 0;
    bool raised = false;

    void Check(bool bad);
  };

  OVRTCMediaSdk::OVRTCMediaConnection* Connection() const;
  void TakeAudio(const nlohmann::json& sample);
  void TakeVideo(const nlohmann::json& sample);
  nlohmann::json Aggregate(const std::string& type) const;

  OVMediaStatsSource* conference_ = nullptr;
  std::unique_ptr<WorkerTimer> timer_;
  int sample_count_ = 0;
  std::deque<OVMediaObject> media_objects_;
  OVMediaObject* bandwidth_ = nullptr;  // This batch's entry in media_objects_.
  OVFeedClient* last_main_client_ = nullptr;
  Alarm low_level_{20, "609", "audioStreamRefreshLevel"};
  Alarm stalled_{10, "604", "audioStreamRefresh"};
};
