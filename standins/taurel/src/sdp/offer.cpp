/*
 * Writes an Offer as SDP text: the session lines, an audio section that is present even without
 * streams, then video and data sections if asked for. Every section repeats the same ICE
 * credentials and fingerprint, as all are bundled on one transport. The SSRC groups are laid out
 * in the order in which the parser of descriptions reads them back.
 */
#include "sdp/offer.h"

#include <sstream>

namespace taurel {
namespace {

// Good for one Write call, since the text accumulates. It keeps a reference to the offer, which
// must outlive it.
class OfferWriter {
 public:
  // Under a global locale with digit grouping, an SSRC such as 1234567 could otherwise come out as
  // 1,234,567.
  explicit OfferWriter(const Offer& offer) : offer_(offer) { text_.imbue(std::locale::classic()); }

  std::string Write() {
    WriteSession();
    WriteAudio();
    if (offer_.video_section) WriteVideo();
    if (offer_.data_section) WriteData();
    return text_.str();
  }

 private:
  template <typename... Pieces>
  void Line(const Pieces&... pieces) {
    (text_ << ... << pieces) << "\r\n";
  }

  void WriteSession() {
    Line("v=0");
    Line("o=- ", offer_.session_id, " ", offer_.version, " IN IP4 127.0.0.1");
    Line("s=-");
    Line("t=0 0");
    // These names must match the mids given to WriteTransport and the sections that Write adds
    // under the same two flags.
    Line("a=group:BUNDLE audio", offer_.video_section ? " video" : "", offer_.data_section ? " data" : "");
    std::string stream_ids;
    for (const auto& stream : offer_.streams) stream_ids += " " + stream.id;
    Line("a=msid-semantic: WMS", stream_ids);
  }

  void WriteTransport(const char* mid) {
    Line("c=IN IP4 0.0.0.0");
    Line("a=ice-ufrag:", offer_.ice.ufrag);
    Line("a=ice-pwd:", offer_.ice.password);
    Line("a=ice-options:trickle");
    Line("a=fingerprint:sha-256 ", offer_.fingerprint);
    Line("a=setup:actpass");
    Line("a=mid:", mid);
  }

  // The data section calls WriteTransport directly, because direction and RTCP multiplexing
  // concern RTP alone.
  void WriteRtpTransport(const char* mid) {
    WriteTransport(mid);
    Line("a=sendrecv");
    Line("a=rtcp-mux");
  }

  void WriteAudio() {
    Line("m=audio 9 UDP/TLS/RTP/SAVPF ", kOpusPayloadType);
    WriteRtpTransport("audio");
    Line("a=rtpmap:", kOpusPayloadType, " opus/48000/2");
    Line("a=fmtp:", kOpusPayloadType, " minptime=10;useinbandfec=1");
    for (const auto& stream : offer_.streams) {
      if (stream.audio) WriteSource(*stream.audio, stream, "audio_");
    }
  }

  void WriteVideo() {
    Line("m=video 9 UDP/TLS/RTP/SAVPF ", kVp8PayloadType, " ", kRtxPayloadType);
    WriteRtpTransport("video");
    Line("a=rtpmap:", kVp8PayloadType, " VP8/90000");
    for (const char* feedback : {"nack", "nack pli", "ccm fir"})
      Line("a=rtcp-fb:", kVp8PayloadType, " ", feedback);
    Line("a=rtpmap:", kRtxPayloadType, " rtx/90000");
    Line("a=fmtp:", kRtxPayloadType, " apt=", kVp8PayloadType);
    // Cameras first: a caller that adds a small layer adds it to the first group.
    for (const bool screens : {false, true}) {
      for (const auto& stream : offer_.streams) {
        // Skips streams without video as well as those that belong to the other pass.
        if (!stream.main || stream.screen != screens) continue;
        if (stream.small) {
          // Small before main: with 10 as small and 20 as main this gives "SIM 10 20", which
          // ReadGroup stores as the small layer of 20.
          Line("a=ssrc-group:SIM ", stream.small->media, " ", stream.main->media);
          WritePair(*stream.small, stream);
        }
        WritePair(*stream.main, stream);
      }
    }
  }

  void WriteData() {
    Line("m=application 9 UDP/DTLS/SCTP webrtc-datachannel");
    WriteTransport("data");
    Line("a=sctp-port:", kSctpPort);
  }

  // Both SSRCs of the pair get source lines with the same msid, which ties the retransmissions to
  // the track.
  void WritePair(const SsrcPair& pair, const OfferedStream& stream) {
    Line("a=ssrc-group:FID ", pair.media, " ", pair.rtx);
    for (const auto ssrc : {pair.media, pair.rtx})
      WriteSource(ssrc, stream, stream.screen ? "screen_" : "video_");
  }

  // The track id is the prefix plus the stream id, so audio of stream "s1" is written as "msid:s1
  // audio_s1".
  void WriteSource(std::uint32_t ssrc, const OfferedStream& stream, const char* track_prefix) {
    Line("a=ssrc:", ssrc, " cname:", offer_.cname);
    Line("a=ssrc:", ssrc, " msid:", stream.id, " ", track_prefix, stream.id);
  }

  const Offer& offer_;
  std::ostringstream text_;
};

}  // namespace

std::string WriteOffer(const Offer& offer) { return OfferWriter(offer).Write(); }

}  // namespace taurel
