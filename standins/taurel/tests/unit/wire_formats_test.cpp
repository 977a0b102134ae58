/*
 * Checks the parsers and stream counters on hand-made input: RTP and RTCP bytes, loss reports,
 * retransmission and ICE server URLs. The expected values are worked out by hand, and much of the
 * input sits at an edge, such as a truncated packet or a wrapped sequence number.
 */
#include <gmock/gmock.h>

#include "net/ice_server.h"
#include "rtp/reception.h"
#include "rtp/send_stream.h"
#include "testing/hex.h"

namespace taurel {
namespace {

using testing::ElementsAre;

using test_support::FromHex;

TEST(Rtp, ContributorsExtensionAndPaddingAreSkippedWithinBounds) {
  // The first byte, 0xb1, announces padding, an extension and one contributor. The payload thus
  // starts at 12 + 4 + 8 = 24, and the final 3 counts the padding bytes, itself included.
  Bytes bytes = FromHex("b1e00102 00000003 00000004 aaaaaaaa bede0001 bbbbbbbb c0ffee 000003");
  const auto packet = RtpPacket::Parse(bytes.data(), bytes.size());
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->Serialize(), FromHex("80e00102 00000003 00000004 c0ffee"));
  for (std::size_t size = 0; size < 24; ++size) {
    const Bytes cut(bytes.begin(), bytes.begin() + size);
    EXPECT_FALSE(RtpPacket::Parse(cut.data(), cut.size())) << size;
  }
  // Only 6 bytes follow the headers, so 7 bytes of padding cannot fit.
  bytes.back() = 7;
  EXPECT_FALSE(RtpPacket::Parse(bytes.data(), bytes.size()));
}

TEST(Rtcp, FeedbackIsReadUpToTheFirstTruncatedPacket) {
  const Bytes compound = FromHex(
      "81c90007 00000001 00000009 40000005 00000000 00000000 00000000 00000000"
      "81cd0003 00000001 00000009 fffe8003"
      "84ce0004 00000001 00000000 00000008 01000000"
      "81ce0002 00000001 00000009");
  const RtcpContents contents = ParseRtcp(compound);
  EXPECT_EQ(contents.report_blocks.at(0).fraction_lost, 64);
  EXPECT_EQ(contents.report_blocks.at(0).packets_lost, 5);
  // The NACK names 65534 and a bit mask, 0x8003, for the 16 numbers after it. Bits 0, 1 and 15 add
  // 1, 2 and 16, which wrap to 65535, 0 and 14.
  EXPECT_THAT(contents.nacks.at(0).sequences, ElementsAre(65534, 65535, 0, 14));
  EXPECT_THAT(contents.key_frame_requests, ElementsAre(8, 9));
  // Any cut damages the last packet, a key frame request, so at most the one before it is left.
  for (auto end = compound.begin(); end != compound.end(); ++end) {
    EXPECT_LE(ParseRtcp(Bytes(compound.begin(), end)).key_frame_requests.size(), 1u);
  }
}

TEST(Rtcp, LossIsCountedAcrossTheWrapOfSequenceNumbers) {
  Reception reception(9, kVideoClockRate);
  for (const std::uint16_t sequence : {65533, 65535, 1, 0, 4, 3})
    reception.Count({96, false, sequence, 0, 9, {}});
  const auto block = reception.TakeReportBlock();
  // Sequence 4 after the wrap counts as 65536 + 4. From 65533 that makes 8 expected and 6
  // received, so 2 are lost, and 2 * 256 / 8 = 64.
  EXPECT_EQ(block->highest_sequence, 65540u);
  EXPECT_EQ(block->packets_lost, 2);
  EXPECT_EQ(block->fraction_lost, 64);
  // Nothing has arrived since the last report, so there is no new one.
  EXPECT_FALSE(reception.TakeReportBlock());
}

TEST(SendStream, RetransmitsOnlyWhatItStillHasAndRecoversItsRate) {
  std::vector<RtpPacket> sent;
  SendStream stream({1, 2}, kVideoClockRate,
                    [&](Bytes bytes) { sent.push_back(*RtpPacket::Parse(bytes.data(), bytes.size())); });
  constexpr std::size_t kCount = 70000;
  for (std::size_t i = 0; i < kCount; ++i) stream.Send({96, false, 0, 0, 0, {static_cast<std::uint8_t>(i)}});
  const RtpPacket recent = sent[kCount - 100];
  RtcpContents feedback;
  // Three requests, one answer: the packet 5000 back is no longer held, the one 100 back is, and
  // SSRC 7 is not this stream's.
  feedback.nacks = {{1, {sent[kCount - 5000].sequence, recent.sequence}}, {7, {recent.sequence}}};
  // 128 of 256 means half the packets were lost, which must lower the rate.
  feedback.report_blocks = {{1, 128}};
  stream.HandleRtcp(feedback);
  ASSERT_EQ(sent.size(), kCount + 1);
  EXPECT_EQ(sent.back().ssrc, 2u);
  EXPECT_EQ(UnwrapRetransmission(sent.back(), 1)->Serialize(), recent.Serialize());
  EXPECT_LT(stream.rate_share(), 0.8);

  feedback = {{}, {{1, 0}}, {}, {}};
  for (int i = 0; i < 10; ++i) stream.HandleRtcp(feedback);
  EXPECT_EQ(stream.rate_share(), 1);
}

TEST(IceServerUrl, GivesKindHostAndPort) {
  using Kind = IceServerAddress::Kind;
  const std::tuple<const char*, Kind, const char*, int> urls[] = {
      {"stun:a.example", Kind::kStun, "a.example", 3478},
      {"TURN:10.0.0.1:80?transport=udp", Kind::kTurnUdp, "10.0.0.1", 80},
      {"turn:[::1]:81?transport=tcp", Kind::kTurnTcp, "::1", 81},
      {"turns:a.example", Kind::kTurnTls, "a.example", 5349}};
  // Without a port the scheme decides: 3478 for stun, 5349 for turns. Schemes match in any case,
  // and an IPv6 host loses its brackets.
  for (const auto& [url, kind, host, port] : urls) {
    const auto server = ParseIceServerUrl(url);
    ASSERT_TRUE(server) << url;
    EXPECT_EQ(std::tuple(server->kind, server->host, server->port), std::tuple(kind, host, port));
  }
  // Includes a port above 65535, an unknown transport and TLS over UDP.
  for (const char* url :
       {"", "turn:", "http:a", "turn:a:70000", "turn:a?transport=sctp", "turns:a?transport=udp"}) {
    EXPECT_FALSE(ParseIceServerUrl(url)) << url;
  }
}

}  // namespace
}  // namespace taurel
