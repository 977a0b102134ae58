// The input is one RTP or RTCP packet, as it comes out of SRTP.

#include <gst/gst.h>

#include "rtp/rtcp.h"
#include "rtp/rtp_packet.h"
#include "testing/fuzz.h"

void test_support::Fuzz(const std::string& input) {
  using namespace taurel;
  gst_init(nullptr, nullptr);
  const Bytes bytes(input.begin(), input.end());
  ParseRtcp(bytes);

  const auto packet = RtpPacket::Parse(bytes.data(), bytes.size());
  if (!packet) return;
  UnwrapRetransmission(*packet, 1);
  const auto unwrapped = UnwrapRetransmission(WrapRetransmission(*packet, 2, 3), packet->ssrc);
  Require(!unwrapped || (unwrapped->sequence == packet->sequence && unwrapped->payload == packet->payload),
          "a retransmission gives the packet back");
}
