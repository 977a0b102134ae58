#include "Connection/sdp_rules.h"
#include "rtcsdk/compressed_sdp.h"
#include "rtcsdk/logger.h"
#include "rtcsdk/sdp_modify.h"
#include "testing/fuzz.h"

void test_support::Fuzz(const std::string& input) {
  using namespace OVRTCMediaSdk;
  zv_base64DecodeAndUnzip(input, 4096);
  MaskSecrets(input);
  zv_sdpByModifyOpusParam(input, OpusParametersFor(input, input));
  TagStream(modSdpByInsertingSSRCGroupSIM(input), "camera", "video", true);
  Require(componentsJoinedByString(splitString(input, "\r\n"), "\r\n") == input, "splitting loses nothing");
}
