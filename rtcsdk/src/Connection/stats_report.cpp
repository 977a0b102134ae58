/*
 * Sorts the engine's flat name/value reports into one JSON object. Bandwidth and hardware reports
 * are merged into one object each, while an accepted "ssrc" report becomes an entry of its own in
 * the "audio" or "video" list, tagged with a marker for its direction and source. A kind without
 * data stays null, except "video", which is then absent.
 */
#include "Connection/stats_report.h"

#include "RTCUtils/json_util.h"

namespace OVRTCMediaSdk {
namespace {

void CopyValues(const taurel::RtcStatsReport& report, Json& object) {
  for (std::int32_t index = 0; index < report.value_count; ++index) {
    const auto& [name, value] = report.values[index];
    // A pair with a null name or value is skipped. A null `object` turns into a JSON object at the
    // first pair stored, and a repeated name keeps its last value.
    if (name && value) object[name] = value;
  }
}

// Null for a report that is left out.
const char* MarkerFor(const Json& values, const std::string& camera_track_id,
                      const std::string& screen_track_id) {
  // "bytesSent" decides the direction, even if both counters are present.
  const bool sent = values.contains("bytesSent");
  if (!sent && !values.contains("bytesRecv")) return nullptr;
  const Json& media_type = Member(values, "mediaType");
  if (media_type == "audio") return sent ? "sendAudio" : "receiveAudio";
  if (media_type != "video") return nullptr;
  if (!sent) return "receiveVideo";

  const Json& track_id = Member(values, "trackId");
  if (track_id == camera_track_id) return "sendVideo";
  // Sent video from a track that is neither the camera nor the screen gets no marker and is
  // dropped.
  return track_id == screen_track_id ? "sendScreen" : nullptr;
}

}  // namespace

Json StatsToJson(const taurel::RtcStatsReportArray& reports, const std::string& camera_track_id,
                 const std::string& screen_track_id) {
  Json stats = {{"audio", nullptr}, {"videoBwe", nullptr}, {"hardwareStatus", nullptr}};
  for (std::int32_t index = 0; index < reports.count; ++index) {
    const taurel::RtcStatsReport& report = reports.reports[index];
    const std::string_view type = report.type ? report.type : "";
    if (type == "VideoBwe") {
      CopyValues(report, stats["videoBwe"]);
    } else if (type == "hardwareStatus") {
      CopyValues(report, stats["hardwareStatus"]);
    } else if (type == "ssrc") {
      Json values;
      CopyValues(report, values);
      const char* marker = MarkerFor(values, camera_track_id, screen_track_id);
      if (!marker) continue;
      values[marker] = true;
      // MarkerFor() lets only "audio" and "video" through, so the media type is a string here. The
      // null or new slot becomes an array at the first push_back().
      Json& list = stats[values["mediaType"].get<std::string>()];
      list.push_back(std::move(values));
    }
  }
  return stats;
}

}  // namespace OVRTCMediaSdk
