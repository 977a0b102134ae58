#include "media/decoding_pipeline.h"

#include <gst/rtp/rtp.h>

namespace taurel {
namespace {

int MillisecondsSince(GstClockTime time) {
  return static_cast<int>(GST_TIME_AS_MSECONDS(MediaTime() - time));
}

}  // namespace

DecodingPipeline::DecodingPipeline(const std::string& rtp_caps, const std::string& decoder,
                                   std::function<void(GstSample*)> on_decoded)
    : pipeline_(
          "appsrc name=in is-live=true format=time do-timestamp=true caps=application/x-rtp," + rtp_caps +
              " ! rtpjitterbuffer name=reorder do-lost=true drop-on-latency=true faststart-min-packets=2 " +
              decoder + " ! appsink name=out sync=false async=false enable-last-sample=false",
          kErrorCodec) {
  pipeline_.Probe("reorder", GST_PAD_PROBE_TYPE_BUFFER, [this](GstPadProbeInfo* info) {
    latest_arrival_ = gst_pad_probe_info_get_buffer(info)->offset;
    wait_ms_ = MillisecondsSince(latest_arrival_);
  });
  pipeline_.OnSample([this, on_decoded = std::move(on_decoded)](GstSample* sample) {
    delay_ms_ = MillisecondsSince(latest_arrival_);
    on_decoded(sample);
  });
}

void DecodingPipeline::Push(const RtpPacket& packet) {
  const Bytes bytes = packet.Serialize();
  BufferPtr buffer(gst_buffer_new_memdup(bytes.data(), bytes.size()));
  // The jitter buffer rewrites the times but leaves the offset alone.
  buffer->offset = MediaTime();
  if (packet.retransmitted) GST_BUFFER_FLAG_SET(buffer.get(), GST_RTP_BUFFER_FLAG_RETRANSMISSION);
  pipeline_.Push(std::move(buffer));
}

}  // namespace taurel
