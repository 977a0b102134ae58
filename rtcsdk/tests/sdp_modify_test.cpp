/*
 * Checks functions that rewrite or search SDP text: splitting, Opus parameters, the aafec version
 * and the added simulcast group. Most rewrites are compared as whole text, so line order and line
 * endings count too.
 */
#include "rtcsdk/sdp_modify.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using Lines = std::vector<std::string>;

std::string Sdp(Lines lines) { return componentsJoinedByString(std::move(lines), "\r\n") + "\r\n"; }

TEST(SdpText, SplittingKeepsEmptyPieces) {
  // Three separators give four pieces, including the empty one at the end. An empty separator
  // leaves the text whole.
  EXPECT_THAT(splitString("a\r\n\r\n|seg|\r\n", "\r\n"), ElementsAre("a", "", "|seg|", ""));
  EXPECT_THAT(splitString("", " "), ElementsAre(""));
  EXPECT_THAT(splitString("a b", ""), ElementsAre("a b"));
}

TEST(OpusRewrite, TouchesOnlyItsOwnPayloadType) {
  // Payload type 11 is a prefix of 111, so matching without looking at what follows the number
  // would change the wrong lines.
  const std::string sdp = Sdp({"a=rtpmap:11 opus/48000/2", "a=rtcp-fb:11 nack pli", "a=fmtp:11 minptime=3",
                               "a=fmtp:111 apt=96", "a=rtcp-fb:111 nack"});
  EXPECT_EQ(zv_sdpByModifyOpusParam(sdp, {-1, -1, 10, true, true, false, 2, true}),
            Sdp({"a=rtpmap:11 opus/48000/2",
                 "a=fmtp:11 maxaveragebitrate=-1;minptime=10;stereo=1;useinbandfec=1;aafec=2",
                 "a=rtcp-fb:11 nack", "a=fmtp:111 apt=96", "a=rtcp-fb:111 nack"}));
  EXPECT_EQ(splitString(zv_sdpByModifyOpusParam(sdp, {}), "\r\n")[1], "a=fmtp:11");
  // Neither text has an rtpmap line for Opus, and the second merely mentions the codec in a tool
  // line, so both come back unchanged.
  for (const char* without_opus :
       {"a=rtpmap:0 PCMU/8000\r\na=fmtp:0 x", "a=tool:opus/48000/2\r\na=fmtp:1 x"}) {
    EXPECT_EQ(zv_sdpByModifyOpusParam(without_opus, {}), without_opus);
  }
}

TEST(OpusRewrite, FindsTheFecVersionInLinesOfAnyLength) {
  // A blank inside the parameters hides what follows it, and the line must begin with a=fmtp. The
  // last case puts a megabyte of filler before the value, which could exhaust the stack of a
  // matcher that recurses per character.
  const std::pair<std::string, const char*> cases[] = {
      {"a=fmtp:111 aafec=3;aafec=4", "3"},
      {"a=fmtp:111 a=1;aafec=3;aafec=41;aafec=", "41"},
      {"a=fmtp:111 a=1; aafec=3", ""},
      {"x a=fmtp:111 aafec=3", ""},
      {"a=fmtp:96 apt=1\r\na=fmtp:111\taafec=7", "7"},
      {"a=fmtp:111 " + std::string(1 << 20, 'x') + "aafec=5", "5"},
  };
  for (const auto& [sdp, version] : cases)
    EXPECT_EQ(zv_sdpByGetAAFecVersion(sdp), version) << sdp.substr(0, 50);
}

TEST(Simulcast, CopiesTheCamerasGroupOnceAndLeavesTheScreenAlone) {
  const Lines groups = {"a=ssrc-group:FID 12 123", "a=ssrc:12 msid:s video_s",    "a=ssrc:123 cname:c",
                        "a=ssrc-group:FID 1234 5", "a=ssrc:1234 msid:t screen_t", "a=ssrc:5 cname:c"};
  const std::string rewritten = modSdpByInsertingSSRCGroupSIM("m=video 9\r\n" + Sdp(groups));

  // The new ids are not known in advance, so they are read from the third line, after the m= and
  // SIM lines.
  const Lines fid = splitString(splitString(rewritten, "\r\n").at(2), " ");
  ASSERT_EQ(fid.size(), 3u);
  EXPECT_NE(fid[1], fid[2]);
  // In the copy 12 and 123 each become a new id. As 12 is also the start of 123 and 1234, ids must
  // be replaced whole.
  EXPECT_EQ(rewritten, Sdp({"m=video 9", "a=ssrc-group:SIM " + fid[1] + " 12",
                            "a=ssrc-group:FID " + fid[1] + " " + fid[2],
                            "a=ssrc:" + fid[1] + " msid:s video_s", "a=ssrc:" + fid[2] + " cname:c"}) +
                           Sdp(groups));
  // A text that already has a SIM group gains nothing but a missing final line ending.
  for (const char* sdp : {"a=ssrc-group:SIM 1 2 3", "a=ssrc-group:SIM 1 2 3\r\n"})
    EXPECT_EQ(modSdpByInsertingSSRCGroupSIM(sdp), "a=ssrc-group:SIM 1 2 3\r\n");
}

}  // namespace
