#include "media/decoding_pipeline.h"

#include <gst/rtp/rtp.h>

#include "core/thread_fence.h"

namespace taurel {
namespace {

int MillisecondsSince(GstClockTime time) {
  return static_cast<int>(GST_TIME_AS_MSECONDS(MediaTime() - time));
}

}  // namespace

DecodingPipeline::DecodingPipeline(const std::string& rtp_caps, const std::string& decoder, Handlers handlers)
    : handlers_(std::move(handlers)),
      input_(GST_PAD(gst_object_ref_sink(gst_pad_new("input", GST_PAD_SRC)))),
      pipeline_("rtpjitterbuffer name=reorder do-lost=true drop-on-latency=true faststart-min-packets=2 " +
                    decoder + " ! appsink name=out sync=false async=false enable-last-sample=false",
                kErrorCodec) {
  pipeline_.Probe("reorder", GST_PAD_PROBE_TYPE_BUFFER, [this](GstPadProbeInfo* info) {
    latest_arrival_ = gst_pad_probe_info_get_buffer(info)->offset;
    wait_ms_ = MillisecondsSince(latest_arrival_);
  });
  if (handlers_.on_request) {
    pipeline_.Probe(input_.get(), GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, [this](GstPadProbeInfo* info) {
      handlers_.on_request(gst_pad_probe_info_get_event(info));
    });
  }
  pipeline_.OnSample([this](GstSample* sample) {
    delay_ms_ = MillisecondsSince(latest_arrival_);
    handlers_.on_decoded(sample);
  });
  pipeline_.OnError(handlers_.on_error);
  if (pipeline_.Start()) StartStream(rtp_caps);
}

void DecodingPipeline::StartStream(const std::string& rtp_caps) {
  jitter_buffer_ = pipeline_.Find("reorder");
  const ObjectPtr<GstPad> sink(gst_element_get_static_pad(jitter_buffer_.get(), "sink"));
  gst_pad_set_active(input_.get(), TRUE);
  gst_pad_link_full(input_.get(), sink.get(), GST_PAD_LINK_CHECK_NOTHING);
  const CapsPtr caps(gst_caps_from_string(("application/x-rtp," + rtp_caps).c_str()));
  GstSegment segment;
  gst_segment_init(&segment, GST_FORMAT_TIME);
  for (GstEvent* event :
       {gst_event_new_stream_start("rtp"), gst_event_new_caps(caps.get()), gst_event_new_segment(&segment)}) {
    gst_pad_push_event(input_.get(), event);
  }
}

void DecodingPipeline::Push(const RtpPacket& packet) {
  if (!jitter_buffer_) return;
  const std::size_t size = packet.serialized_size();
  auto* const bytes = static_cast<guint8*>(g_malloc(size));
  packet.SerializeInto(bytes);
  GstBuffer* buffer = gst_buffer_new_wrapped(bytes, size);
  {
    const ThreadFence fence;
    buffer->dts = RunningTime();
    // The jitter buffer rewrites the times but leaves the offset alone.
    buffer->offset = MediaTime();
    if (packet.retransmitted) GST_BUFFER_FLAG_SET(buffer, GST_RTP_BUFFER_FLAG_RETRANSMISSION);
  }
  // A refused format stops the flow for good, and only the source hears of it.
  if (gst_pad_push(input_.get(), buffer) == GST_FLOW_NOT_NEGOTIATED) handlers_.on_error();
}

GstClockTime DecodingPipeline::RunningTime() {
  // Asking the element each time takes its lock, which its own thread holds much of the time. Its clock and
  // base time stay as they are while it plays, and it plays until it is destroyed.
  if (!clock_) {
    clock_.reset(gst_element_get_clock(jitter_buffer_.get()));
    if (!clock_) return GST_CLOCK_TIME_NONE;
    base_time_ = gst_element_get_base_time(jitter_buffer_.get());
  }
  const GstClockTime now = gst_clock_get_time(clock_.get());
  return now >= base_time_ ? now - base_time_ : 0;
}

}  // namespace taurel
