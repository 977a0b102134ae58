#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace taurel {

inline constexpr int kOpusPayloadType = 111;
inline constexpr int kVp8PayloadType = 96;
inline constexpr int kRtxPayloadType = 97;
inline constexpr std::uint16_t kSctpPort = 5000;

struct IceCredentials {
  std::string ufrag;
  std::string password;
};

struct OpusParameters {
  int bit_rate = 32000;
  int max_playback_rate = 48000;
  bool in_band_fec = false;
  bool dtx = false;
};

/// What an "a=ssrc:N msid:" line says.
struct MediaSource {
  std::string stream_id;
  std::string track_id;
};

/// What the engine reads from an offer or an answer. All sections share one transport.
struct Description {
  IceCredentials ice;
  std::string fingerprint;  ///< SHA-256, as upper-case hexadecimal pairs with colons.
  std::string setup;
  std::vector<std::string> candidates;
  OpusParameters opus;
  std::map<std::uint32_t, MediaSource> audio;
  std::map<std::uint32_t, MediaSource> video;             ///< Without the retransmission SSRCs.
  std::map<std::uint32_t, std::uint32_t> rtx_of;          ///< By video SSRC.
  std::map<std::uint32_t, std::uint32_t> small_layer_of;  ///< By the main layer's SSRC.
  std::optional<std::uint16_t> sctp_port;                 ///< Set when a data section is accepted.
};

/// Refuses what a real engine refuses (an empty line, one that is not "x=value") and a malformed or missing
/// line that matters, with the reason in `error` (empty on success); skips unknown attributes.
std::optional<Description> ParseDescription(const std::string& sdp, std::string& error);

}  // namespace taurel
