/*
 * Turns RTP and RTCP packets into SRTP and SRTCP and back, in place. Each direction has its own
 * two ciphers and its own table of streams, built once from the master key. A packet's SSRC
 * selects its stream, the stream's replay window gives or checks the packet's index, and the index
 * drives both the key stream and the tag. Sending encrypts and then tags; arrival verifies first,
 * and touches the table and the bytes after that.
 */
#include "net/srtp_session.h"

#include <openssl/crypto.h>

#include "base/wire_bytes.h"
#include "net/srtp/key_derivation.h"

namespace taurel {
namespace {

constexpr std::size_t kRtpHeaderBytes = 12;
constexpr std::size_t kRtcpHeaderBytes = 8;
constexpr std::size_t kSrtcpIndexBytes = 4;
// The top bit of the SRTCP trailer says that the packet is encrypted and the low 31 bits hold its
// index: index 5 goes out as 0x80000005.
constexpr std::uint32_t kEncryptedFlag = 0x80000000;
constexpr std::uint32_t kLastSrtcpIndex = 0x7FFFFFFF;

/// The size of the header that stays in the clear, or nothing when it does not fit in `size` bytes.
std::optional<std::size_t> RtpHeaderSize(const std::uint8_t* packet, std::size_t size) {
  if (size < kRtpHeaderBytes) return std::nullopt;
  // The low four bits count the 4-byte contributing sources. With a first byte of 0x92 there are
  // two, so 12 + 8 = 20 bytes; bit 0x10 adds an extension, and a length field of 3 makes it 20 + 4
  // + 12 = 36.
  std::size_t header = kRtpHeaderBytes + 4 * (packet[0] & 0x0F);
  if (packet[0] & 0x10) {
    // The extension's length field has to lie inside the packet before it is read.
    if (header + 4 > size) return std::nullopt;
    header += 4 + 4 * std::size_t{base::LoadBigEndian<std::uint16_t>(packet + header + 2)};
  }
  // Catches a source list or an extension that runs past the end. A header that fills the packet
  // exactly is accepted, with an empty payload.
  if (header > size) return std::nullopt;
  return header;
}

// The SSRC is at byte 8 in RTP and byte 4 in RTCP; callers check the packet's size first.
std::uint32_t Ssrc(const Bytes& packet, std::size_t at) {
  return base::LoadBigEndian<std::uint32_t>(&packet[at]);
}

}  // namespace

SrtpSession::SrtpSession(SrtpKeys keys)
    : sender_(MakeDirection(keys.send, StreamTable::WhenFull::kRefuse)),
      receiver_(MakeDirection(keys.receive, StreamTable::WhenFull::kForgetTheQuietest)) {
  // Both directions have been derived by now, so this object's own copy of the master keys can be
  // wiped.
  OPENSSL_cleanse(keys.send.data(), keys.send.size());
  OPENSSL_cleanse(keys.receive.data(), keys.receive.size());
}

std::optional<SrtpSession::Direction> SrtpSession::MakeDirection(const Bytes& master,
                                                                 StreamTable::WhenFull when_full) {
  std::optional<DirectionKeys> keys = DeriveSessionKeys(master);
  if (!keys) return std::nullopt;
  std::optional<Direction> direction;
  direction.emplace(Direction{PacketCipher(keys->rtp), PacketCipher(keys->rtcp), StreamTable(when_full)});
  // The ciphers hold their own key schedule, pads and salt, so the derived keys are no longer
  // needed.
  OPENSSL_cleanse(&*keys, sizeof *keys);
  if (!direction->rtp.ok() || !direction->rtcp.ok()) direction.reset();
  return direction;
}

bool SrtpSession::Protect(Bytes& packet, bool rtcp) {
  return sender_ && (rtcp ? ProtectRtcp(packet) : ProtectRtp(packet));
}

bool SrtpSession::Unprotect(Bytes& packet, bool rtcp) {
  return receiver_ && (rtcp ? UnprotectRtcp(packet) : UnprotectRtp(packet));
}

bool SrtpSession::ProtectRtp(Bytes& packet) {
  const auto header = RtpHeaderSize(packet.data(), packet.size());
  if (!header) return false;
  SrtpStream* stream = sender_->streams.Add(Ssrc(packet, 8));
  if (!stream) return false;
  // The packet carries just the low 16 bits of its index. After a highest index of 0x1FFFE,
  // sequence number 3 is taken as 0x20003, in the next cycle.
  const auto index = EstimateRtpIndex(stream->rtp, base::LoadBigEndian<std::uint16_t>(&packet[2]));
  // Sending an index twice would use its key stream twice.
  if (!index || !stream->rtp.IsFresh(*index)) return false;
  if (!sender_->rtp.Crypt(Ssrc(packet, 8), *index, packet.data() + *header, packet.size() - *header))
    return false;
  // The roll-over counter is not sent but goes into the tag, so a receiver that guessed another
  // one fails to verify.
  std::uint8_t rollover[4];
  base::StoreBigEndian(static_cast<std::uint32_t>(*index >> 16), rollover);
  const std::size_t size = packet.size();
  // The old size marks where the tag starts. Growing may move the buffer, so the pointers are
  // taken again below.
  packet.resize(size + kSrtpTagBytes);
  if (!sender_->rtp.mac().Tag(packet.data(), size, rollover, sizeof rollover, packet.data() + size))
    return false;
  stream->rtp.Add(*index);
  return true;
}

bool SrtpSession::UnprotectRtp(Bytes& packet) {
  if (packet.size() < kSrtpTagBytes) return false;
  const std::size_t size = packet.size() - kSrtpTagBytes;
  const auto header = RtpHeaderSize(packet.data(), size);
  if (!header) return false;
  const std::uint32_t ssrc = Ssrc(packet, 8);
  SrtpStream* stream = receiver_->streams.Find(ssrc);
  // An unknown SSRC is checked against a temporary stream, which starts from what the table
  // remembers of it. Adding it before the tag is verified would let a forged packet push out a
  // real stream.
  std::optional<SrtpStream> unknown;
  if (!stream) unknown = receiver_->streams.Unknown(ssrc);
  const SrtpStream& known = stream ? *stream : *unknown;
  const auto index = EstimateRtpIndex(known.rtp, base::LoadBigEndian<std::uint16_t>(&packet[2]));
  // The window check costs far less than the HMAC, so replayed packets are dropped here.
  if (!index || !known.rtp.IsFresh(*index)) return false;
  std::uint8_t rollover[4];
  base::StoreBigEndian(static_cast<std::uint32_t>(*index >> 16), rollover);
  if (!receiver_->rtp.mac().Verify(packet.data(), size, rollover, sizeof rollover, packet.data() + size)) {
    return false;
  }
  if (!stream && !(stream = receiver_->streams.Add(ssrc))) return false;
  if (!receiver_->rtp.Crypt(ssrc, *index, packet.data() + *header, size - *header)) return false;
  stream->rtp.Add(*index);
  receiver_->streams.Heard(*stream);
  packet.resize(size);
  return true;
}

bool SrtpSession::ProtectRtcp(Bytes& packet) {
  if (packet.size() < kRtcpHeaderBytes) return false;
  const std::uint32_t ssrc = Ssrc(packet, 4);
  SrtpStream* stream = sender_->streams.Add(ssrc);
  // RTCP has no sequence number, so the stream counts its own packets. At the last 31-bit index it
  // stops sending, since wrapping round would repeat key stream.
  if (!stream || stream->rtcp_sent >= kLastSrtcpIndex) return false;
  const std::uint32_t index = stream->rtcp_sent + 1;
  if (!sender_->rtcp.Crypt(ssrc, index, packet.data() + kRtcpHeaderBytes, packet.size() - kRtcpHeaderBytes)) {
    return false;
  }
  // A 28-byte packet gets its trailer at 28 and its tag at 32, 42 bytes in all. The tag covers the
  // trailer, so no suffix is needed.
  const std::size_t size = packet.size() + kSrtcpIndexBytes;
  packet.resize(size + kSrtpTagBytes);
  base::StoreBigEndian(kEncryptedFlag | index, packet.data() + size - kSrtcpIndexBytes);
  if (!sender_->rtcp.mac().Tag(packet.data(), size, nullptr, 0, packet.data() + size)) return false;
  stream->rtcp_sent = index;
  return true;
}

bool SrtpSession::UnprotectRtcp(Bytes& packet) {
  if (packet.size() < kRtcpHeaderBytes + kSrtcpIndexBytes + kSrtpTagBytes) return false;
  const std::size_t size = packet.size() - kSrtpTagBytes;
  const std::size_t plain = size - kSrtcpIndexBytes;
  const auto trailer = base::LoadBigEndian<std::uint32_t>(&packet[plain]);
  // The index is read from the packet itself and is not proven until the tag has been verified.
  const std::uint32_t index = trailer & kLastSrtcpIndex;
  const std::uint32_t ssrc = Ssrc(packet, 4);
  SrtpStream* stream = receiver_->streams.Find(ssrc);
  std::optional<SrtpStream> unknown;
  if (!stream) unknown = receiver_->streams.Unknown(ssrc);
  if (!(stream ? *stream : *unknown).rtcp.IsFresh(index)) return false;
  if (!receiver_->rtcp.mac().Verify(packet.data(), size, nullptr, 0, packet.data() + size)) return false;
  if (!stream && !(stream = receiver_->streams.Add(ssrc))) return false;
  // A sender may leave a packet in the clear and say so; it is still authenticated.
  if ((trailer & kEncryptedFlag) &&
      !receiver_->rtcp.Crypt(ssrc, index, packet.data() + kRtcpHeaderBytes, plain - kRtcpHeaderBytes)) {
    return false;
  }
  stream->rtcp.Add(index);
  receiver_->streams.Heard(*stream);
  packet.resize(plain);
  return true;
}

}  // namespace taurel
