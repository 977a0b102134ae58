/*
 * Joins tracks, send streams and encoders for one local stream. Attach creates a send stream with
 * the first track of a kind, and it then stays, so SSRCs and packet numbering survive a change of
 * track. Encoders come and go: Update runs one only where there is a track, a listed SSRC, a
 * published stream and a switch that is on. RTCP flows back through the send streams to the
 * encoders as key frame requests and rate shares.
 */
#include "session/local_stream.h"

#include "core/random.h"

namespace taurel {
namespace {

// The largest picture that each layer's encoder is given. A screen share uses the main layer and
// so the main limit.
constexpr PictureSize kSmallSize{320, 180};
constexpr PictureSize kMainSize{1920, 1200};

void AddCounters(Stats& stats, const SendStream::Counters& counters) {
  stats.Add("bytesSent", counters.bytes)
      .Add("pktsSent", counters.packets)
      .Add("pktsLost", counters.packets_lost);
  // Left out of the report as long as no round trip time is known.
  if (counters.rtt_ms) stats.Add("Rtt", *counters.rtt_ms);
}

}  // namespace

LocalStream::LocalStream(std::string id, AudioModule& audio, std::function<void(Bytes)> send)
    : id_(std::move(id)), audio_module_(audio), send_(std::move(send)) {}

bool LocalStream::Attach(LocalTrack& track) {
  const bool audio = track.kind() == LocalTrack::Kind::kMicrophone;
  LocalTrack*& slot = audio ? microphone_ : video_;
  // Drops the encoder that reads from the old track, but not the send stream. Update has to run
  // afterwards to start an encoder for the new track.
  if (slot && slot != &track) Detach(*slot);
  slot = &track;
  auto& stream = audio ? audio_stream_ : main_.stream;
  if (stream) return false;
  // Audio gets 0 as its rtx SSRC, so it is not retransmitted.
  stream.emplace(SsrcPair{RandomSsrc(), audio ? 0 : RandomSsrc()}, audio ? kAudioClockRate : kVideoClockRate,
                 send_);
  if (!audio) screen_ = track.kind() == LocalTrack::Kind::kScreen;
  return true;
}

bool LocalStream::Detach(const LocalTrack& track) {
  if (&track == microphone_) {
    audio_encoder_.reset();
    microphone_ = nullptr;
    return true;
  }
  if (&track != video_) return false;
  // The encoders go before the pointer is cleared, as they were built on this track. The send
  // streams remain for the next one.
  main_.encoder.reset();
  small_.encoder.reset();
  video_ = nullptr;
  return true;
}

OfferedStream LocalStream::Describe() const {
  OfferedStream offered;
  offered.id = id_;
  offered.screen = screen_;
  if (audio_stream_) offered.audio = audio_stream_->ssrcs().media;
  if (main_.stream) offered.main = main_.stream->ssrcs();
  if (small_.stream) offered.small = small_.stream->ssrcs();
  return offered;
}

// Applies to cameras that already have a main layer. If the offer holds "SIM 10 20", "FID 10 11"
// and this stream's main SSRC is 20, the small layer becomes 10 with rtx 11.
void LocalStream::AdoptSmallLayer(const Description& offer) {
  if (screen_ || !main_.stream) return;
  const auto small = offer.small_layer_of.find(main_.stream->ssrcs().media);
  if (small == offer.small_layer_of.end()) return;
  const auto rtx = offer.rtx_of.find(small->second);
  // A small layer without an rtx SSRC is not taken over. One adopted earlier is kept, since
  // replacing its send stream would start the numbering and counters afresh.
  if (rtx == offer.rtx_of.end() || (small_.stream && small_.stream->ssrcs().media == small->second)) return;
  // The encoder refers to the send stream that `emplace` destroys, so it must go first.
  small_.encoder.reset();
  small_.stream.emplace(SsrcPair{small->second, rtx->second}, kVideoClockRate, send_);
}

void LocalStream::Update(const Description* offer, const LayerSwitches& switches) {
  // Also false for a null offer, which is why `offer->opus` can be read below once this has held.
  const auto offered = [&](const std::optional<SendStream>& stream) {
    return offer && published_ && stream &&
           (offer->audio.count(stream->ssrcs().media) || offer->video.count(stream->ssrcs().media));
  };
  if (!microphone_ || !offered(audio_stream_)) {
    audio_encoder_.reset();
  } else if (!audio_encoder_) {
    audio_encoder_.emplace(audio_module_, *microphone_, offer->opus, *audio_stream_);
  }
  // A screen share runs in the main layer but obeys its own switch.
  RunLayer(main_, offered(main_.stream) && (screen_ ? switches.screen : switches.main), kMainSize);
  RunLayer(small_, offered(small_.stream) && switches.small, kSmallSize);
}

// `on` implies that the layer has a send stream, because `offered` requires one. An encoder
// therefore never exists without its stream, and the methods below rely on that.
void LocalStream::RunLayer(Layer& layer, bool on, PictureSize largest) {
  if (!on || !video_) {
    layer.encoder.reset();
  } else if (!layer.encoder) {
    layer.encoder.emplace(*video_, largest, *layer.stream);
  }
}

void LocalStream::HandleRtcp(const RtcpContents& contents) {
  if (audio_stream_) audio_stream_->HandleRtcp(contents);
  for (Layer* layer : {&main_, &small_}) {
    // The send stream takes the feedback even with no encoder running, so counters and rate share
    // stay current.
    const bool key_frame_wanted = layer->stream && layer->stream->HandleRtcp(contents);
    if (!layer->encoder) continue;
    if (key_frame_wanted) layer->encoder->RequestKeyFrame();
    layer->encoder->SetRateShare(layer->stream->rate_share());
  }
}

void LocalStream::AddSenderReports(RtcpContents& contents) const {
  // Only streams that are being encoded add a report; a paused one keeps its counters but stays
  // silent.
  if (audio_encoder_) audio_stream_->AddReport(contents);
  for (const Layer* layer : {&main_, &small_}) {
    if (layer->encoder) layer->stream->AddReport(contents);
  }
}

void LocalStream::Report(std::vector<Stats>& reports, SendRates& rates) {
  if (!published_) return;
  // A track pointer is set only by Attach, which makes sure of the send stream too, so both report
  // methods use the stream unchecked.
  if (microphone_) reports.push_back(ReportAudio());
  if (video_) reports.push_back(ReportVideo(rates));
}

Stats LocalStream::ReportAudio() {
  Stats stats(audio_stream_->ssrcs().media, "audio", microphone_->id());
  AddCounters(stats, audio_stream_->counters());
  return stats.Add("iLevel", audio_encoder_ ? audio_encoder_->level() : 0)
      .Add("micMute", microphone_->muted() || audio_module_.microphone_muted())
      .Add("spkMute", audio_module_.speaker_muted());
}

Stats LocalStream::ReportVideo(SendRates& rates) {
  SendStream::Counters total;
  VideoEncoder* largest = nullptr;
  // Main comes last so that `largest` ends as the main encoder if it runs, otherwise the small
  // one. Counters include layers that are switched off, whereas rates count only running encoders.
  for (Layer* layer : {&small_, &main_}) {
    if (!layer->stream) continue;
    total += layer->stream->counters();
    if (!layer->encoder) continue;
    largest = &*layer->encoder;
    rates.target += layer->encoder->target_bit_rate();
    rates.actual += layer->stream->bits_per_second();
  }
  // Both layers are reported together under the main layer's SSRC.
  Stats stats(main_.stream->ssrcs().media, "video", video_->id());
  AddCounters(stats, total);
  const PictureSize sent = largest ? largest->sent_size() : PictureSize();
  return stats.Add("inFR", video_->captured_per_second())
      .Add("inW", video_->captured_size().width)
      .Add("inH", video_->captured_size().height)
      .Add("sentFR", largest ? largest->frames_per_second() : 0)
      .Add("sentW", sent.width)
      .Add("sentH", sent.height)
      .Add("nacksRecv", total.nacks)
      .Add("plisRecv", total.key_frame_requests);
}

}  // namespace taurel
