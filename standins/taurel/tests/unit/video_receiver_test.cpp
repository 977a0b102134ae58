/*
 * Feeds a video receiver with RTP packets of generated VP8 key frames, and checks that a picture
 * 8200 pixels wide never reaches a view while later ordinary ones do. The frames are encoded once,
 * then renumbered and sent repeatedly until the view reports the wanted width. The receiver is
 * created, fed and destroyed on the worker loop, and the view reports through atomics.
 */
#include "media/video_receiver.h"

#include <gmock/gmock.h>

#include "base/strings.h"
#include "testing/wait.h"

namespace taurel {
namespace {

std::vector<RtpPacket> EncodeKeyFrame(int width) {
  std::vector<RtpPacket> packets;
  std::atomic<bool> complete{false};
  Pipeline encoder(
      base::StringPrintf("videotestsrc num-buffers=1 pattern=black ! video/x-raw,width=%d,height=16 ! "
                         "vp8enc ! rtpvp8pay pt=96 ! appsink name=out",
                         width),
      kErrorCodec);
  encoder.OnSample([&](GstSample* sample) {
    // The marker is set on a frame's last packet, so `complete` turns true only once the whole
    // frame is stored.
    complete = packets.emplace_back(*RtpPacket::Parse(gst_sample_get_buffer(sample))).marker;
  });
  EXPECT_TRUE(encoder.Start() && test_support::WaitUntil([&] { return complete.load(); }));
  return packets;
}

TEST(VideoReceiver, RefusesAnOversizedPictureAndShowsTheNext) {
  ASSERT_TRUE(LoadMediaFramework());
  std::atomic<int> latest_width{0};
  std::atomic<bool> saw_oversized{false};
  std::optional<VideoReceiver> receiver;
  EventLoop& worker = EventLoop::Worker();
  worker.Invoke([&] { receiver.emplace(1, MediaSource{}, nullptr, kPixelFormatI420, [](const auto&) {}); });
  receiver->views()->Add(
      [&](std::unique_ptr<VideoFrame> frame, void*) {
        if (frame->width() > 8192) saw_oversized = true;
        latest_width = frame->width();
      },
      nullptr);

  std::uint16_t sequence = 0;
  // Takes the frame by value, as the packets are rewritten. Sequence numbers run on across frames
  // and a frame shares one 90 kHz timestamp, so repeats look like one continuous stream.
  const auto send = [&](std::vector<RtpPacket> frame) {
    const std::uint32_t timestamp = ToMilliseconds(Clock::now().time_since_epoch()) * 90u;
    for (RtpPacket& packet : frame) {
      packet.ssrc = 1;
      packet.sequence = sequence++;
      packet.timestamp = timestamp;
      worker.Invoke([&] { receiver->Receive(packet); });
    }
  };
  const auto oversized = EncodeKeyFrame(8200);
  for (const int width : {64, 128}) {
    const auto ordinary = EncodeKeyFrame(width);
    int round = 0;
    EXPECT_TRUE(test_support::WaitUntil([&] {
      // Ten oversized frames go first, then ordinary ones until one is shown. The second width
      // differs from the first, so a picture left from the earlier round cannot satisfy the wait.
      send(++round <= 10 ? oversized : ordinary);
      return latest_width == width;
    }));
  }
  EXPECT_FALSE(saw_oversized);
  receiver->views()->Remove(std::nullopt);
  worker.Invoke([&] { receiver.reset(); });
}

}  // namespace
}  // namespace taurel
