/*
 * Turns each answer into a set of receivers and feeds them what arrives. Apply brings three maps
 * in line with the answer: audio receivers, video receivers, and retransmission SSRCs with the
 * originals they stand for. Receive and HandleRtcp look streams up in those maps, so an SSRC has
 * no effect until Apply has added it. Report blocks and statistics come from walking the audio map
 * and then the video map.
 */
#include "session/remote_media.h"

#include "core/freed_memory.h"
#include "session/token.h"

namespace taurel {
namespace {

// An entry stays only if its SSRC is still listed for the same stream id. An SSRC that has passed
// to another stream is erased too, so the try_emplace that follows in Apply builds a fresh
// receiver for it. `before_erase` runs while the receiver still exists.
template <typename Receiver, typename BeforeErase>
void EraseUnlisted(std::map<std::uint32_t, Receiver>& receivers,
                   const std::map<std::uint32_t, MediaSource>& listed, BeforeErase before_erase) {
  for (auto entry = receivers.begin(); entry != receivers.end();) {
    const auto found = listed.find(entry->first);
    if (found != listed.end() && found->second.stream_id == entry->second.source().stream_id) {
      ++entry;
    } else {
      before_erase(entry->second);
      entry = receivers.erase(entry);
    }
  }
}

}  // namespace

RemoteMedia::RemoteMedia(AudioModule& audio, PixelFormat format, Observer observer,
                         VideoReceiver::Feedback feedback)
    : audio_module_(audio), format_(format), observer_(std::move(observer)), feedback_(std::move(feedback)) {}

std::vector<VideoReceiver*> RemoteMedia::Apply(const Description& answer) {
  EraseUnlisted(audio_, answer.audio, [](const AudioReceiver&) {});
  for (const auto& [ssrc, source] : answer.audio) audio_.try_emplace(ssrc, ssrc, source, audio_module_);

  bool video_ended = false;
  EraseUnlisted(video_, answer.video, [this, &video_ended](const VideoReceiver& receiver) {
    video_ended = true;
    // The handle is copied into the closure because the receiver is erased as soon as this
    // returns.
    observer_.Notify([track = receiver.handle()](auto& callback, void* context) {
      callback.OnRemoveRemoteVideoTrack(track, context);
    });
  });
  // A share's decoder leaves as much behind in malloc's arenas as a share's encoder does; a member who
  // leaves, less. Either happens rarely enough for the walk over the arenas.
  if (video_ended) ReturnFreedMemory();
  std::vector<VideoReceiver*> added;
  for (const auto& [ssrc, source] : answer.video) {
    // SSRCs that survived the erasure keep their track and are not announced again; a source
    // without a stream id gets no receiver.
    if (video_.count(ssrc) || source.stream_id.empty()) continue;
    const TrackHandle track = NewToken();
    // Map nodes do not move, so this pointer outlasts later insertions and ends when the entry is
    // erased.
    added.push_back(&video_.try_emplace(ssrc, ssrc, source, track, format_, feedback_).first->second);
    observer_.Notify([track, id = source.stream_id](auto& callback, void* context) {
      callback.OnAddRemoteVideoTrack(track, id.c_str(), context);
    });
  }
  // The answer maps original to retransmission, but packets arrive bearing the retransmission's
  // SSRC, so the map is rebuilt the other way round.
  original_of_rtx_.clear();
  for (const auto& [ssrc, rtx_ssrc] : answer.rtx_of) original_of_rtx_[rtx_ssrc] = ssrc;
  return added;
}

VideoReceiver* RemoteMedia::FindTrack(TrackHandle track) {
  for (auto& [ssrc, receiver] : video_) {
    if (receiver.handle() == track) return &receiver;
  }
  return nullptr;
}

void RemoteMedia::Receive(RtpPacket packet) {
  // Counted ahead of the lookups, so retransmissions and packets that are dropped below count as
  // well; headers do not.
  bit_rate_.Add(8 * packet.payload.size());
  if (const auto* ssrc = Lookup(original_of_rtx_, packet.ssrc);
      ssrc && packet.payload_type == kRtxPayloadType) {
    // The restored packet replaces the retransmission and goes through the same lookups as one
    // that arrived directly.
    auto original = UnwrapRetransmission(std::move(packet), *ssrc);
    if (!original) return;
    packet = std::move(*original);
  }
  if (auto* receiver = Lookup(audio_, packet.ssrc); receiver && packet.payload_type == kOpusPayloadType) {
    receiver->Receive(packet);
  }
  if (auto* receiver = Lookup(video_, packet.ssrc); receiver && packet.payload_type == kVp8PayloadType) {
    receiver->Receive(packet);
  }
}

void RemoteMedia::HandleRtcp(const RtcpContents& contents) {
  for (const SenderReport& report : contents.sender_reports) {
    if (auto* receiver = Lookup(audio_, report.ssrc)) receiver->reception().HandleSenderReport(report);
    if (auto* receiver = Lookup(video_, report.ssrc)) receiver->reception().HandleSenderReport(report);
  }
}

std::vector<ReportBlock> RemoteMedia::TakeReportBlocks() {
  std::vector<ReportBlock> blocks;
  const auto take = [&blocks](auto& receivers) {
    for (auto& [ssrc, receiver] : receivers) {
      if (const auto block = receiver.reception().TakeReportBlock()) blocks.push_back(*block);
    }
  };
  take(audio_);
  take(video_);
  return blocks;
}

void RemoteMedia::Report(std::vector<Stats>& reports) {
  for (auto& [ssrc, receiver] : audio_) reports.push_back(receiver.Report());
  for (auto& [ssrc, receiver] : video_) reports.push_back(receiver.Report());
}

}  // namespace taurel
