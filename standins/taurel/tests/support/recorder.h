/*
 * Turns the engine's asynchronous callbacks into a list of lines that a test can search and wait
 * for. Callbacks append through Note on the engine's threads, and Lines copies matches out under
 * the same mutex. Lines are never removed, so whoever waits for a new event counts the old ones
 * first, as MakeOffer and Stats do.
 */
#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "taurel/taurel.h"
#include "testing/wait.h"

namespace taurel_testing {

using Report = std::map<std::string, std::string>;

/// Writes down every callback as a line, such as "ice 2" or "track ann".
class Recorder : public taurel::RTCMediaCallback {
 public:
  // Matches only at the start of a line: "track" finds "track bob" but not "removed track". An
  // empty prefix finds everything.
  std::vector<std::string> Lines(const std::string& prefix = "") const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return found;
  }

  // `count` covers the whole recording, so lines from before the call count too.
  [[nodiscard]] bool WaitFor(const std::string& prefix, std::size_t count = 1) const {
    return test_support::WaitUntil([&] { return Lines(prefix).size() >= count; });
  }

  void Note(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }

  /// Asks for an offer and returns it.
  std::string MakeOffer(taurel::PeerConnectionInterface& connection,
                        const taurel::RTCOfferAnswerOptionsExt& options = {1, 1}) {
    const auto before = Lines("offer ").size();
    connection.CreateOffer(options);
    // Cuts off the six characters of "offer ". The result is empty if no offer comes in time.
    return WaitFor("offer ", before + 1) ? Lines("offer ").back().substr(6) : "";
  }

  /// The report of a track, or the one of that type. Every earlier callback has run when this returns.
  Report Stats(taurel::PeerConnectionInterface& connection, const std::string& track_id_or_type) {
    const auto before = Lines("stats").size();
    connection.RequestStatsReport();
    // The empty report makes each lookup in it yield an empty string.
    if (!WaitFor("stats", before + 1)) return {};
    Report found;
    for (int i = 0; i < stats_->count; ++i) {
      const auto& report = stats_->reports[i];
      Report values;
      for (int j = 0; j < report.value_count; ++j) values[report.values[j].name] = report.values[j].value;
      // The lookup runs on a copy because operator[] would add an empty "trackId" to the result.
      // With several matches the last one wins.
      if (report.type == track_id_or_type || Report(values)["trackId"] == track_id_or_type) found = values;
    }
    // The array goes back to the engine only now that its values have been copied into strings.
    connection.ReleaseStatsReport(stats_);
    return found;
  }

  void OnGetLocalDescriptionSuccess(const char* sdp, void*) override { Note(std::string("offer ") + sdp); }
  void OnGetLocalDescriptionFailed(const char*, void*) override { Note("no description"); }
  void OnSetRemoteSdpResult(bool success, void*) override { Note("remote", success); }
  void OnAddRemoteVideoTrack(taurel::TrackHandle, const char* id, void*) override {
    Note(std::string("track ") + id);
  }
  void OnRemoveRemoteVideoTrack(taurel::TrackHandle, void*) override { Note("removed track"); }
  void OnSignalingChange(taurel::SignalingState state, void*) override { Note("signalling", state); }
  void OnIceConnectionChange(taurel::IceConnectionState state, void*) override { Note("ice", state); }
  void OnIceGatheringChange(taurel::IceGatheringState state, void*) override { Note("gathering", state); }
  void OnIceCandidate(const char* candidate, const char*, int, int rtt_ms, taurel::NetworkType) override {
    Note(candidate + std::string(" rtt"), rtt_ms);
  }
  void OnRenegotiationNeeded(taurel::SignalingState) override { Note("renegotiate"); }
  void OnReceivedMsgFromRemoteDataChannel(const char* data, int size) override {
    Note("text " + std::string(data, size));
  }
  void OnDataChannelStateChange(taurel::DataChannelState state) override { Note("channel", state); }
  void OnModifyDevice(taurel::DeviceInfo* device, taurel::DeviceType*, taurel::ExecuteType* change) override {
    Note((*change == taurel::kDeviceAdded ? "plugged " : "unplugged ") + std::string(device->id));
  }
  void OnStatsReport(taurel::RtcStatsReportArray* reports) override {
    // Set before the line is noted: the mutex in Note and Lines then makes the pointer visible to
    // the thread that waits in Stats.
    stats_ = reports;
    Note("stats");
  }
  void OnNotifyUiWebRtcMsg(int notice) override { Note("notice", notice); }

 private:
  // States are recorded as their numbers and a bool as 0 or 1, so a successful remote description
  // reads "remote 1".
  void Note(const std::string& name, int value) { Note(name + " " + std::to_string(value)); }

  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  taurel::RtcStatsReportArray* stats_ = nullptr;
};

}  // namespace taurel_testing
