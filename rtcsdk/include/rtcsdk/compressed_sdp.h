#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "rtcsdk/export.h"

/// Inflates Base64 of gzip into at most `length` bytes. "" on any failure, or for a length above 16 MiB.
RTCSDK_API std::string zv_base64DecodeAndUnzip(const std::string& text, std::uint64_t length);
/// The "sdp" of a "jsep" object, inflated when "gzip" is true and "sdpLen" is given. "" when it is malformed.
RTCSDK_API std::string zv_sdpGetDecodedString(const nlohmann::json& jsep);
