/*
 * Reads and edits SDP text as a list of lines: the text is split at line ends, lines are picked by
 * what they contain, and the result is joined again. One path replaces the Opus format line and
 * its nack feedback, another reads the aafec value. The longest path adds a simulcast layer: it
 * finds the lines of the first SSRC pair, copies them under two fresh SSRCs and inserts the copy
 * ahead of the first FID group. Input that lacks the expected lines comes back without the change,
 * not as an error.
 */
#include <glog/logging.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/random.h"
#include "base/strings.h"
#include "rtcsdk/sdp_modify.h"

// The text comes from a server, and std::regex recurses once for each character, so all of this scans by
// hand.

namespace {

using Lines = std::vector<std::string>;

constexpr char kLineEnd[] = "\r\n";
constexpr char kSsrcPrefix[] = "a=ssrc:";
constexpr char kGroupPrefix[] = "a=ssrc-group:";
constexpr std::size_t kNone = std::string_view::npos;

// Compares plain ASCII ranges, so the locale has no say and a negative char is simply no match,
// where std::isdigit would be undefined.
bool IsDigit(char character) { return character >= '0' && character <= '9'; }
bool IsSpace(char character) { return character == ' ' || (character >= '\t' && character <= '\r'); }
bool IsWordCharacter(char character) {
  return IsDigit(character) || character == '_' || (character >= 'a' && character <= 'z') ||
         (character >= 'A' && character <= 'Z');
}

bool Contains(std::string_view text, std::string_view needle) { return text.find(needle) != kNone; }

// `needle` ends in a number, which must not be the mere start of a longer one.
bool ContainsWholeNumber(std::string_view text, std::string_view needle) {
  // With the needle "a=fmtp:11", the line "a=fmtp:111 minptime=10" is no match, because a digit
  // follows. The search then goes on one character later, as a whole number may still come.
  for (auto found = text.find(needle); found != kNone; found = text.find(needle, found + 1)) {
    const std::size_t end = found + needle.size();
    if (end == text.size() || !IsDigit(text[end])) return true;
  }
  return false;
}

// Consumes the prefix only on a match and otherwise leaves `text` as it was, so calls can be
// chained with && to parse a line from left to right.
bool Skip(std::string_view& text, std::string_view prefix) {
  if (!base::StartsWith(text, prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Both the result and the shortened `text` are views into the caller's characters, valid only as
// long as that string lives.
template <typename Predicate>
std::string_view TakeWhile(std::string_view& text, Predicate predicate) {
  const std::string_view taken =
      text.substr(0, std::find_if_not(text.begin(), text.end(), predicate) - text.begin());
  text.remove_prefix(taken.size());
  return taken;
}

// The payload type of "a=rtpmap:TYPE CODEC/RATE/CHANNELS", or nothing.
std::string_view PayloadTypeOf(std::string_view line) {
  if (!Skip(line, "a=rtpmap:")) return {};
  const std::string_view type = TakeWhile(line, IsDigit);
  // "a=rtpmap:111 opus/48000/2" gives "111". All three parts are required, so "a=rtpmap:0
  // PCMU/8000", which has no channel count, gives nothing.
  const bool well_formed = Skip(line, " ") && !TakeWhile(line, IsWordCharacter).empty() && Skip(line, "/") &&
                           !TakeWhile(line, IsDigit).empty() && Skip(line, "/") &&
                           !TakeWhile(line, IsDigit).empty();
  return well_formed ? type : std::string_view();
}

// Values of zero are left out, and the two that pass through std::max are left out when negative
// too. A bitrate of 64000 and stereo 1, with the rest zero, give "a=fmtp:111
// maxaveragebitrate=64000;stereo=1".
std::string OpusFormatLine(const std::string& format_prefix, const opus_param& param) {
  const std::pair<const char*, int> values[] = {
      {"maxaveragebitrate", param.maxaveragebitrate},
      {"maxplaybackrate", std::max(param.maxplaybackrate, 0)},
      {"minptime", param.minptime},
      {"stereo", param.stereo},
      {"useinbandfec", param.useinbandfec},
      {"usedtx", param.usedtx},
      {"aafec", std::max(param.aafec, 0)},
  };
  std::string line = format_prefix + " ";
  for (const auto& [name, value] : values) {
    if (value != 0) line += base::StringPrintf("%s=%d;", name, value);
  }
  // Drops the last semicolon, or the blank after the prefix if no value was written.
  line.pop_back();
  return line;
}

// The first parameter wins; failing that, the last one before the next blank.
std::string_view AaFecVersionOf(std::string_view line) {
  // "aafec=1;x-aafec=3" gives "1", since a match at position 0 ends the search.
  // "minptime=10;aafec=2;x-aafec=3" gives "3", since later matches overwrite earlier ones. A key
  // without digits after it is passed over and keeps what was found before.
  constexpr std::string_view kKey = "aafec=";
  if (!Skip(line, "a=fmtp:") || TakeWhile(line, IsDigit).empty() || line.empty() || !IsSpace(line.front()))
    return {};
  line.remove_prefix(1);
  const std::string_view parameters = TakeWhile(line, [](char character) { return !IsSpace(character); });

  std::string_view version;
  for (auto found = parameters.find(kKey); found != kNone; found = parameters.find(kKey, found + 1)) {
    std::string_view rest = parameters.substr(found + kKey.size());
    const std::string_view digits = TakeWhile(rest, IsDigit);
    if (digits.empty()) continue;
    version = digits;
    if (found == 0) break;
  }
  return version;
}

struct SsrcPair {
  std::string primary;
  std::string second;
};

// "a=ssrc-group:FID 11 22" gives 11 and 22. A group of one id or of three does not split into
// three pieces and gives nothing.
std::optional<SsrcPair> PairOfGroupLine(const std::string& line) {
  if (!Contains(line, kGroupPrefix)) return std::nullopt;
  const Lines pieces = splitString(line, " ");
  if (pieces.size() != 3 || pieces[1].empty() || pieces[2].empty()) return std::nullopt;
  return SsrcPair{pieces[1], pieces[2]};
}

bool DescribesSsrc(const std::string& line, const std::string& ssrc) {
  // Group lines never match through their own prefix, as "a=ssrc-group:" does not contain
  // "a=ssrc:".
  return ContainsWholeNumber(line, kSsrcPrefix + ssrc);
}

std::string WithSsrc(const std::string& line, const std::string& ssrc) {
  // For "a=ssrc:11 cname:x" and 99, the value starts at 7 and the blank is at 9, which gives
  // "a=ssrc:99 cname:x". Without a blank, std::min turns npos into the line's length, because
  // substr would throw on npos.
  const std::size_t value = line.find(':') + 1;
  return line.substr(0, value) + ssrc + line.substr(std::min(line.find(' ', value), line.size()));
}

}  // namespace

Lines splitString(std::string text, std::string separator) {
  if (text.empty() || separator.empty()) return {std::move(text)};
  return base::SplitString(text, separator);
}

std::string componentsJoinedByString(Lines parts, std::string separator) {
  return base::JoinStrings(parts, separator);
}

// `lines` is the function's own copy, so the hit can be moved out. An empty result means that no
// line matched.
std::string findLine(Lines lines, std::string needle) {
  for (std::string& line : lines) {
    if (Contains(line, needle)) return std::move(line);
  }
  return {};
}

std::string zv_sdpByModifyOpusParam(const std::string& sdp, const opus_param& param) {
  const Lines lines = splitString(sdp, kLineEnd);
  const std::string opus_line = findLine(lines, "opus/48000/2");
  if (opus_line.empty()) {
    LOG(INFO) << "No opus codec, so can't modify.";
    return sdp;
  }
  const std::string payload_type(PayloadTypeOf(opus_line));
  if (payload_type.empty()) {
    LOG(INFO) << "Find no opus payload type, so can't modify.";
    return sdp;
  }

  // The old format line is replaced as a whole, so parameters that `opus_param` lacks are lost.
  // Old nack lines go too, including longer ones such as "nack pli", and a single plain one
  // follows the new format line if `param.nack` is set.
  const std::string format_prefix = "a=fmtp:" + payload_type;
  const std::string nack_line = "a=rtcp-fb:" + payload_type + " nack";
  Lines output;
  for (const std::string& line : lines) {
    if (ContainsWholeNumber(line, format_prefix)) {
      output.push_back(OpusFormatLine(format_prefix, param));
      if (param.nack) output.push_back(nack_line);
    } else if (!Contains(line, nack_line)) {
      output.push_back(line);
    }
  }
  return componentsJoinedByString(std::move(output), kLineEnd);
}

std::string zv_sdpByGetAAFecVersion(const std::string& sdp) {
  for (const std::string& line : splitString(sdp, kLineEnd)) {
    // The version is a view into `line`, which dies with the loop, so it is copied before
    // returning.
    if (const std::string_view version = AaFecVersionOf(line); !version.empty()) return std::string(version);
  }
  return {};
}

std::string zv_generateRandomUUID() {
  // Four random bytes printed in decimal, from 0 to 4294967295, which is the range of an SSRC.
  std::uint32_t value = 0;
  base::RandBytes(&value, sizeof value);
  return std::to_string(value);
}

Lines zv_getSSRCFidsWithSDPComponents(Lines lines) {
  Lines ssrcs;
  for (const std::string& line : lines) {
    if (!Contains(line, kSsrcPrefix)) continue;
    // Cut at the first blank before splitting, as attributes such as "cname:x" bring further
    // colons. An SSRC that several lines describe is listed once for each of them.
    const Lines pieces = splitString(line.substr(0, line.find(' ')), ":");
    if (pieces.size() == 2 && !pieces[1].empty()) ssrcs.push_back(pieces[1]);
  }
  return ssrcs;
}

Lines zv_getSSRCGroupComponentsWithSDPComponents(Lines lines) {
  Lines block;
  std::optional<SsrcPair> pair;
  for (std::string& line : lines) {
    // Each group line with a pair makes that pair the current one. Lines before the first pair and
    // groups of another size are skipped, and the first other line that describes neither SSRC of
    // the current pair ends the block.
    if (auto group = PairOfGroupLine(line)) {
      pair = std::move(group);
    } else if (!pair || Contains(line, kGroupPrefix)) {
      continue;
    } else if (!DescribesSsrc(line, pair->primary) && !DescribesSsrc(line, pair->second)) {
      break;
    }
    block.push_back(std::move(line));
  }
  return block;
}

Lines zv_generateSSRCFidsWithSDPComponents(Lines lines) {
  Lines taken = zv_getSSRCFidsWithSDPComponents(std::move(lines));
  // Zero counts as taken, so it is never handed out. Each fresh id joins the list as well, which
  // keeps the two apart.
  taken.push_back("0");
  Lines fresh;
  while (fresh.size() < 2) {
    const std::string ssrc = zv_generateRandomUUID();
    if (std::find(taken.begin(), taken.end(), ssrc) != taken.end()) continue;
    taken.push_back(ssrc);
    fresh.push_back(ssrc);
  }
  return fresh;
}

Lines zv_generateSSRCGroupSIMComponentsWithSDPComponents(Lines lines) {
  const Lines block = zv_getSSRCGroupComponentsWithSDPComponents(lines);
  if (block.empty()) return {};
  // The block may run on into the screen's group, which gets no second layer.
  const SsrcPair source = *PairOfGroupLine(block.front());
  const Lines fresh = zv_generateSSRCFidsWithSDPComponents(std::move(lines));

  // With the source pair 11 and 22 and the fresh ids 33 and 44, the layer starts with "SIM 33 11"
  // and "FID 33 44". The descriptions of 11 and 22 follow, rewritten for 33 and 44.
  Lines layer = {"a=ssrc-group:SIM " + fresh[0] + " " + source.primary};
  for (const std::string& line : block) {
    if (line == "a=ssrc-group:FID " + source.primary + " " + source.second) {
      layer.push_back("a=ssrc-group:FID " + fresh[0] + " " + fresh[1]);
    } else if (DescribesSsrc(line, source.primary)) {
      layer.push_back(WithSsrc(line, fresh[0]));
    } else if (DescribesSsrc(line, source.second)) {
      layer.push_back(WithSsrc(line, fresh[1]));
    }
  }
  return layer;
}

Lines zv_sdpByInsertingSSRCGroupSIM(std::string sdp) {
  Lines lines = splitString(std::move(sdp), kLineEnd);
  const Lines layer = zv_generateSSRCGroupSIMComponentsWithSDPComponents(lines);
  // The layer goes in front of the group it was copied from, whose own lines stay unchanged.
  // Without an FID pair the lines are returned as they came.
  const auto group = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return Contains(line, "a=ssrc-group:FID") && PairOfGroupLine(line);
  });
  if (group != lines.end()) lines.insert(group, layer.begin(), layer.end());
  return lines;
}

std::string modSdpByInsertingSSRCGroupSIM(const std::string& sdp) {
  Lines lines = zv_sdpByInsertingSSRCGroupSIM(sdp);
  // What follows the last line end is no line; as an empty one, an engine would refuse the whole SDP.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return componentsJoinedByString(std::move(lines), kLineEnd) + kLineEnd;
}
