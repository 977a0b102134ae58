#pragma once

#include <glib.h>

#include <array>
#include <cstdint>
#include <string>

namespace taurel {

/// All sound inside the engine is 16-bit mono at this rate, in the machine's byte order.
inline constexpr int kSampleRate = 48000;
inline constexpr int kSamplesPerMs = kSampleRate / 1000;
inline const std::string kAudioCaps =
    std::string("audio/x-raw,rate=48000,channels=1,layout=interleaved,format=") +
    (G_BYTE_ORDER == G_LITTLE_ENDIAN ? "S16LE" : "S16BE");

/// Ten milliseconds, the unit of the echo canceller.
using AudioBlock = std::array<std::int16_t, 10 * kSamplesPerMs>;

}  // namespace taurel
