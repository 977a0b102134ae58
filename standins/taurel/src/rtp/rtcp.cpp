/*
 * Translates between RTCP compound packets and RtcpContents. ParseRtcp walks the packets and hands
 * each body, cut to its own length, to ReadReport or ReadFeedback, which append to the shared
 * result. WriteRtcp builds lists of 32-bit words and lets AppendPacket put the header in front.
 */
#include "rtp/rtcp.h"

#include <algorithm>

#include "core/clock.h"
#include "rtp/wire.h"

namespace taurel {
namespace {

using std::uint16_t;
using std::uint32_t;
using std::uint8_t;

enum PacketType : uint8_t {
  kSenderReport = 200,
  kReceiverReport = 201,
  kSourceDescription = 202,
  kTransportFeedback = 205,
  kPayloadFeedback = 206,
};
constexpr int kFormatNack = 1;
constexpr int kFormatPli = 1;
constexpr int kFormatFir = 4;
constexpr uint8_t kItemCname = 1;
constexpr std::int32_t kMaxPacketsLost = 0x7FFFFF;

void ReadReport(WireReader& in, bool from_sender, int block_count, RtcpContents& contents) {
  const auto ssrc = in.Read<uint32_t>();
  if (from_sender) {
    // Braces evaluate from left to right, so the reads follow the order of the wire; function
    // arguments would not guarantee that. Truncation is noticed only afterwards, by ok().
    const SenderReport report{ssrc, in.Read<std::uint64_t>(), in.Read<uint32_t>(), in.Read<uint32_t>(),
                              in.Read<uint32_t>()};
    if (in.ok()) contents.sender_reports.push_back(report);
  }
  for (int i = 0; i < block_count; ++i) {
    const auto source = in.Read<uint32_t>();
    const auto loss = in.Read<uint32_t>();
    // The count is a signed 24-bit number; duplicates can drive it below zero.
    const auto lost = static_cast<std::int32_t>(loss & 0x800000 ? 0 : loss & kMaxPacketsLost);
    const ReportBlock block{source,
                            static_cast<uint8_t>(loss >> 24),
                            lost,
                            in.Read<uint32_t>(),
                            in.Read<uint32_t>(),
                            in.Read<uint32_t>(),
                            in.Read<uint32_t>()};
    if (in.ok()) contents.report_blocks.push_back(block);
  }
}

void ReadFeedback(WireReader& in, uint8_t type, int format, RtcpContents& contents) {
  // Skips the SSRC of the feedback's sender.
  in.Read<uint32_t>();
  const auto ssrc = in.Read<uint32_t>();
  if (!in.ok()) return;
  if (type == kTransportFeedback && format == kFormatNack) {
    Nack& nack = contents.nacks.emplace_back(Nack{ssrc, {}});
    while (in.remaining() >= 4) {
      auto sequence = in.Read<uint16_t>();
      // The added lowest bit stands for the sequence number itself, the mask for the 16 after it:
      // 100 with mask 0x0005 gives binary 1011, hence 100, 101 and 103.
      for (uint32_t lost = in.Read<uint16_t>() << 1 | 1; lost; lost >>= 1, ++sequence) {
        if (lost & 1) nack.sequences.push_back(sequence);
      }
    }
  } else if (type == kPayloadFeedback && format == kFormatPli) {
    contents.key_frame_requests.push_back(ssrc);
  } else if (type == kPayloadFeedback && format == kFormatFir) {
    while (in.remaining() >= 8) contents.key_frame_requests.push_back(in.Take(8).Read<uint32_t>());
  }
}

// The length field leaves out the header's own word, so it equals words.size(). The count has five
// bits beside the version; 32 would set the padding bit.
void AppendPacket(Bytes& out, PacketType type, std::size_t count, const std::vector<uint32_t>& words) {
  Write<uint8_t>(out, kVersion2 | count);
  Write<uint8_t>(out, type);
  Write<uint16_t>(out, words.size());
  for (const uint32_t word : words) Write(out, word);
}

// The length takes one byte, so the name may have at most 255 characters. One of 5 makes a 7-byte
// item, padded to 8; one of 6 makes 8 bytes, padded to 12.
std::vector<uint32_t> CnameChunk(uint32_t ssrc, const std::string& cname) {
  Bytes item = {kItemCname, static_cast<uint8_t>(cname.size())};
  for (const char character : cname) item.push_back(static_cast<uint8_t>(character));
  // At least one zero ends the list of items.
  item.resize(item.size() / 4 * 4 + 4);
  std::vector<uint32_t> words = {ssrc};
  for (WireReader in(item.data(), item.size()); in.remaining();) words.push_back(in.Read<uint32_t>());
  return words;
}

}  // namespace

std::uint64_t NtpNow() {
  const std::chrono::duration<double> now = Clock::now().time_since_epoch();
  // 1.5 seconds become 0x180000000, with whole seconds in the upper 32 bits.
  return static_cast<std::uint64_t>(now.count() * 0x1p32);
}

RtcpContents ParseRtcp(const Bytes& compound) {
  RtcpContents contents;
  for (WireReader in(compound.data(), compound.size()); in.remaining();) {
    const auto flags = in.Read<uint8_t>();
    const auto type = in.Read<uint8_t>();
    // Moves past the whole packet, so types without a reader are skipped and a broken body cannot
    // run into the next packet.
    WireReader body = in.Take(4 * in.Read<uint16_t>());
    if (!in.ok() || (flags & kVersionMask) != kVersion2) break;
    // The same five bits hold the block count of a report and the format of a feedback packet.
    const int count = flags & 0x1F;
    if (type == kSenderReport || type == kReceiverReport)
      ReadReport(body, type == kSenderReport, count, contents);
    if (type == kTransportFeedback || type == kPayloadFeedback) ReadFeedback(body, type, count, contents);
  }
  return contents;
}

Bytes WriteRtcp(const RtcpContents& contents, uint32_t own_ssrc, const std::string& cname) {
  Bytes out;
  for (const auto& report : contents.sender_reports) {
    AppendPacket(out, kSenderReport, 0,
                 {report.ssrc, static_cast<uint32_t>(report.ntp >> 32), static_cast<uint32_t>(report.ntp),
                  report.rtp_timestamp, report.packet_count, report.byte_count});
  }
  std::vector<uint32_t> words = {own_ssrc};
  for (const auto& block : contents.report_blocks) {
    // The clamp keeps the count out of the top byte, which holds the fraction.
    const uint32_t loss =
        uint32_t{block.fraction_lost} << 24 | std::clamp(block.packets_lost, 0, kMaxPacketsLost);
    for (const uint32_t word : {block.ssrc, loss, block.highest_sequence, block.jitter,
                                block.last_sender_report, block.delay_since_sender_report}) {
      words.push_back(word);
    }
  }
  // Written even when there are no blocks.
  AppendPacket(out, kReceiverReport, contents.report_blocks.size(), words);
  AppendPacket(out, kSourceDescription, 1, CnameChunk(own_ssrc, cname));
  for (const auto& nack : contents.nacks) {
    words = {own_ssrc, nack.ssrc};
    // One entry per sequence number, with an empty mask: 100 becomes 0x00640000.
    for (const uint32_t sequence : nack.sequences) words.push_back(sequence << 16);
    AppendPacket(out, kTransportFeedback, kFormatNack, words);
  }
  for (const uint32_t ssrc : contents.key_frame_requests)
    AppendPacket(out, kPayloadFeedback, kFormatPli, {own_ssrc, ssrc});
  return out;
}

}  // namespace taurel
