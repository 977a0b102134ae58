/*
 * Works on SDP text without keeping state: it derives Opus parameters from an offer and the last
 * answer, marks a description with its stream's kind and id, and writes the tuning lines that
 * TagStream appends.
 */
#include "Connection/sdp_rules.h"

#include "base/strings.h"
#include "rtcsdk/media_setting.h"

namespace OVRTCMediaSdk {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kNoPaceMultiplier = -1;

}  // namespace

opus_param OpusParametersFor(const std::string& offer, const std::string& last_answer) {
  opus_param param;
  param.maxaveragebitrate = 16000;
  param.maxplaybackrate = 16000;
  param.minptime = 10;
  param.usedtx = true;

  const std::string version = zv_sdpByGetAAFecVersion(offer);
  const bool agreed = !version.empty() && version == zv_sdpByGetAAFecVersion(last_answer);
  // Before the first answer there is nothing to compare, so the offered version is used while
  // in-band FEC and NACK stay on. If offer and answer both say "3", aafec becomes 3 and both are
  // off; if the answer says "2", aafec keeps its default and both are on.
  if (agreed || last_answer.empty()) base::StringToInt(version, &param.aafec);
  param.useinbandfec = param.nack = !agreed;
  return param;
}

std::string TuningLines() {
  const OVRTCMediaSetting& setting = *OVRTCMediaSetting::GetInstance();
  std::string lines;
  if (setting.GetMSDisableAvSync()) lines += "a=x-disable-avSync\r\n";
  if (!setting.GetMSPrefersLateDecoding()) lines += "a=x-no-late-decoding\r\n";
  if (const int multiplier = setting.GetkMSPaceMultiplier(); multiplier != kNoPaceMultiplier) {
    lines += "a=x-pace-multiplier:" + std::to_string(multiplier) + kLineEnd;
  }
  return lines;
}

std::string TagStream(const std::string& sdp, const std::string& stream_id, const std::string& media_type,
                      bool rewrite_application_profile) {
  std::vector<std::string> lines = splitString(sdp, kLineEnd);
  // The input has to end in a line end, or its last real line would be lost here.
  lines.pop_back();  // What follows the last line end is no line.

  std::string tagged;
  for (const std::string& line : lines) {
    const bool rewrite = rewrite_application_profile && line.find("m=application") != std::string::npos;
    tagged += (rewrite ? base::ReplaceAll(line, "UDP/TLS/RTP/SAVPF", "RTP/SAVPF") : line) + kLineEnd;
    // The server expects the blank after the colon.
    if (line.find("a=msid-semantic") != std::string::npos) {
      tagged += "a=pelmor: " + media_type + " " + stream_id + kLineEnd;
    }
  }
  return tagged + TuningLines();
}

}  // namespace OVRTCMediaSdk
