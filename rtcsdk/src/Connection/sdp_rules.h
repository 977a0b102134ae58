#pragma once

#include <string>

#include "rtcsdk/sdp_modify.h"

namespace OVRTCMediaSdk {

/// Speech at 16 kbit/s. The private FEC replaces in-band FEC and NACK when both sides name the same version.
opus_param OpusParametersFor(const std::string& offer, const std::string& last_answer);

/// The "a=x-" lines that the media settings ask for.
std::string TuningLines();

/// Tells the server what kind of stream `stream_id` is, and appends the tuning lines.
std::string TagStream(const std::string& sdp, const std::string& stream_id, const std::string& media_type,
                      bool rewrite_application_profile);

}  // namespace OVRTCMediaSdk
