#pragma once

#include <string>
#include <vector>

#include "rtcsdk/export.h"

// Text helpers for SDP whose lines end in "\r\n". SSRCs are decimal texts. All are free of state.

/// The wanted opus format parameters. Zero and false are left out of the line.
struct opus_param {
  int maxaveragebitrate = 0;
  int maxplaybackrate = 0;  ///< Written when positive.
  int minptime = 0;
  bool stereo = false;
  bool useinbandfec = false;
  bool usedtx = false;
  int aafec = 0;      ///< Written when positive.
  bool nack = false;  ///< Adds a "nack" feedback line after the format line.
};

/// Keeps empty pieces, so n separators give n + 1 pieces. An empty separator gives the whole text.
RTCSDK_API std::vector<std::string> splitString(std::string text, std::string separator);
RTCSDK_API std::string componentsJoinedByString(std::vector<std::string> parts, std::string separator);
/// The first line that contains `needle`, or "".
RTCSDK_API std::string findLine(std::vector<std::string> lines, std::string needle);

/// Replaces the existing opus format line and drops its "nack" feedback lines. Without opus nothing changes.
RTCSDK_API std::string zv_sdpByModifyOpusParam(const std::string& sdp, const opus_param& param);
/// The digits after "aafec=" on a format line, or "".
RTCSDK_API std::string zv_sdpByGetAAFecVersion(const std::string& sdp);

/// A random 32-bit number.
RTCSDK_API std::string zv_generateRandomUUID();
/// The SSRC of each "a=ssrc:" line, repeats included.
RTCSDK_API std::vector<std::string> zv_getSSRCFidsWithSDPComponents(std::vector<std::string> lines);
/// The first group line of two SSRCs, and the group and SSRC lines that follow it without a gap.
RTCSDK_API std::vector<std::string> zv_getSSRCGroupComponentsWithSDPComponents(
    std::vector<std::string> lines);
/// Two different SSRCs, neither zero nor in use.
RTCSDK_API std::vector<std::string> zv_generateSSRCFidsWithSDPComponents(std::vector<std::string> lines);
/// The lines of a second layer for the first group: its SIM line, then a copy of the group on new SSRCs.
RTCSDK_API std::vector<std::string> zv_generateSSRCGroupSIMComponentsWithSDPComponents(
    std::vector<std::string> lines);
/// The SDP's lines with that layer in front of the group it was copied from.
RTCSDK_API std::vector<std::string> zv_sdpByInsertingSSRCGroupSIM(std::string sdp);
/// The same as a text, each line ended by "\r\n", and no empty line after the last, which an engine
/// would refuse.
RTCSDK_API std::string modSdpByInsertingSSRCGroupSIM(const std::string& sdp);
