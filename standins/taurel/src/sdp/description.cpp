/*
 * Turns the text of an offer or answer into one Description, or into a reason for refusing it.
 * ParseDescription cuts the text into lines, checks the form of each and hands it to a Parser,
 * which remembers the current media section and gathers values from every accepted section into a
 * single result. Parsing stops at the first bad line; what must be present at all is checked only
 * at the end, in Finish.
 */
#include "sdp/description.h"

#include <algorithm>
#include <tuple>

#include "base/strings.h"
#include "core/text.h"

namespace taurel {
namespace {

// A SHA-256 digest has 32 bytes, each written as two digits and a colon, less the colon after the
// last: 95 characters.
constexpr std::size_t kFingerprintLength = 32 * 3 - 1;
constexpr std::size_t kMaxCredentialLength = 256;
constexpr std::size_t kMaxCandidates = 100;

// A value that is no number counts as 0, which leaves both rates as they were but turns a flag
// off. The bit rate is clamped: 4000 becomes 6000 and 600000 becomes 510000.
void ReadOpusParameters(const std::string& parameters, OpusParameters& opus) {
  for (const auto& parameter : Tokens(parameters, "; ")) {
    const auto [name, text] = Cut(parameter, '=');
    const int value = ToNumber<int>(text).value_or(0);
    if (name == "maxaveragebitrate" && value > 0) opus.bit_rate = std::clamp(value, 6000, 510000);
    if (name == "maxplaybackrate" && value > 0) opus.max_playback_rate = value;
    if (name == "useinbandfec") opus.in_band_fec = value == 1;
    if (name == "usedtx") opus.dtx = value == 1;
  }
}

// What a real engine accepts: a lower-case type, "=", and a value that starts with no blank (but a
// session name may).
bool IsTypedLine(std::string_view line) {
  // The size test comes first because the others index up to line[2]. "s= " passes, "a= x" and an
  // empty line do not, so ReadLine can rely on a first character and on a value from index 2.
  return line.size() >= 3 && line[0] >= 'a' && line[0] <= 'z' && line[1] == '=' &&
         (line[0] == 's' || line[2] != ' ');
}

// Cut as a real engine cuts: at each line feed, a carriage return before it dropped. The text after the
// last line feed is a line too unless it is empty.
std::vector<std::string_view> LinesOf(std::string_view sdp) {
  // The views point into `sdp`, so its text must outlive them. "v=0\r\n\r\n" yields "v=0" and an
  // empty line, which IsTypedLine then refuses.
  std::vector<std::string_view> lines;
  while (!sdp.empty()) {
    const auto end = std::min(sdp.find('\n'), sdp.size());
    std::string_view line = sdp.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Without a final line feed `end` is the size itself, and removing one more character than
    // there is would be undefined.
    sdp.remove_prefix(std::min(end + 1, sdp.size()));
  }
  return lines;
}

// Attributes belong to the latest "m=" line; those before the first one are read with an empty
// section name. When an ICE value, a setup or a SHA-256 fingerprint is repeated, the last one
// stays.
class Parser {
 public:
  bool ReadLine(const std::string& line) {
    if (line[0] == 'm') return ReadMedia(Tokens(line.substr(2), " "));
    // Attributes of a rejected section are passed over unchecked until the next "m=" line resets
    // the flag.
    if (line[0] != 'a' || rejected_) return true;
    const auto [name, value] = Cut(line.substr(2), ':');
    return ReadAttribute(name, value);
  }

  // Call it once, after the last line, since it moves the result out. Each check overwrites the
  // reason of the one before, so a text lacking everything is reported as lacking its fingerprint.
  std::optional<Description> Finish(std::string& error) {
    const auto usable = [](const std::string& text) {
      return !text.empty() && text.size() <= kMaxCredentialLength;
    };
    const char* missing = nullptr;
    if (section_.empty()) missing = "it has no media section";
    if (!usable(result_.ice.ufrag) || !usable(result_.ice.password))
      missing = "it has no usable ICE credentials";
    if (result_.fingerprint.size() != kFingerprintLength) missing = "it has no SHA-256 fingerprint";
    if (missing) {
      error = missing;
      return std::nullopt;
    }
    // This has to wait for the end because an FID group may stand before or after the source lines
    // it names. With "FID 10 11" and sources 10 and 11, `video` keeps 10 alone and `rtx_of` maps
    // 10 to 11.
    for (const auto& [ssrc, rtx_ssrc] : result_.rtx_of) result_.video.erase(rtx_ssrc);
    return std::move(result_);
  }

 private:
  bool ReadMedia(const std::vector<std::string>& fields) {
    if (fields.size() < 4 || !ToNumber<std::uint16_t>(fields[1])) return false;
    section_ = fields[0];
    rejected_ = fields[1] == "0";
    // The default port, which holds unless an "a=sctp-port" line in the section replaces it.
    if (section_ == "application" && !rejected_) result_.sctp_port = kSctpPort;
    return true;
  }

  bool ReadAttribute(const std::string& name, const std::string& value) {
    if (name == "ssrc") return ReadSource(value);
    if (name == "ssrc-group") return ReadGroup(Tokens(value, " "));
    // A port that does not parse leaves `sctp_port` empty and fails the line.
    if (name == "sctp-port") return (result_.sctp_port = ToNumber<std::uint16_t>(value)).has_value();
    if (name == "ice-ufrag") result_.ice.ufrag = value;
    if (name == "ice-pwd") result_.ice.password = value;
    if (name == "setup") result_.setup = value;
    if (name == "fingerprint") ReadFingerprint(value);
    if (name == "candidate") AddCandidate("candidate:" + value);
    if (name == "fmtp" && section_ == "audio") {
      const auto [payload_type, parameters] = Cut(value, ' ');
      if (ToNumber<int>(payload_type) == kOpusPayloadType) ReadOpusParameters(parameters, result_.opus);
    }
    return true;
  }

  void ReadFingerprint(const std::string& value) {
    // Upper-casing the whole value lets the algorithm match in either case and brings the digest
    // to the form that Description promises. Its length is checked in Finish.
    const auto [algorithm, digest] = Cut(base::ToUpperASCII(value), ' ');
    if (algorithm == "SHA-256") result_.fingerprint = digest;
  }

  // Every bundled section may repeat the same candidates.
  void AddCandidate(const std::string& candidate) {
    auto& known = result_.candidates;
    // Once the list is full, further candidates are dropped without failing the description.
    if (known.size() == kMaxCandidates) return;
    if (std::find(known.begin(), known.end(), candidate) == known.end()) known.push_back(candidate);
  }

  bool ReadSource(const std::string& value) {
    const auto [number, attribute] = Cut(value, ' ');
    const auto ssrc = ToNumber<std::uint32_t>(number);
    if (!ssrc) return false;
    if (section_ != "audio" && section_ != "video") return true;
    // Indexing creates the entry, so a source that has only a cname line is still listed, with
    // empty ids.
    MediaSource& source = (section_ == "audio" ? result_.audio : result_.video)[*ssrc];
    const auto [name, ids] = Cut(attribute, ':');
    if (name == "msid") std::tie(source.stream_id, source.track_id) = Cut(ids, ' ');
    return true;
  }

  bool ReadGroup(const std::vector<std::string>& fields) {
    // Groups that do not pair exactly two SSRCs are ignored, not refused.
    if (section_ != "video" || fields.size() != 3) return true;
    const auto first = ToNumber<std::uint32_t>(fields[1]);
    const auto second = ToNumber<std::uint32_t>(fields[2]);
    if (!first || !second || first == second) return false;
    if (fields[0] == "FID") result_.rtx_of[*first] = *second;
    // A SIM group names the small layer first: "SIM 10 20" stores 10 under the main SSRC 20.
    if (fields[0] == "SIM") result_.small_layer_of[*second] = *first;
    return true;
  }

  Description result_;
  std::string section_;
  bool rejected_ = false;
};

}  // namespace

std::optional<Description> ParseDescription(const std::string& sdp, std::string& error) {
  error.clear();
  const auto lines = LinesOf(sdp);
  if (lines.empty() || lines.front() != "v=0") {
    error = "it does not begin with \"v=0\"";
    return std::nullopt;
  }
  Parser parser;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    // The number only: a line may hold the ICE password.
    const std::string number = std::to_string(index + 1);
    if (!IsTypedLine(lines[index])) {
      error = "line " + number + " is not of the form x=value";
      return std::nullopt;
    }
    if (!parser.ReadLine(std::string(lines[index]))) {
      error = "line " + number + " is malformed";
      return std::nullopt;
    }
  }
  return parser.Finish(error);
}

}  // namespace taurel
