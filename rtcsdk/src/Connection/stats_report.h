#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "taurel/types.h"

namespace OVRTCMediaSdk {

/// The engine's reports in the form that OVRTCMediaConnection::SetUploadStatsCb() describes.
nlohmann::json StatsToJson(const taurel::RtcStatsReportArray& reports, const std::string& camera_track_id,
                           const std::string& screen_track_id);

}  // namespace OVRTCMediaSdk
