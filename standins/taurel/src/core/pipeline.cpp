/*
 * Builds a GStreamer pipeline from launch text and moves buffers, samples, events and errors
 * between it and its owner. Construction and the attach calls gather their success in complete_,
 * and Start refuses to play unless all of them worked. Data enters through Push and leaves through
 * the OnSample handler, while probes see buffers in between. Bus messages are handled at once on
 * the thread that posts them, so no main loop is needed. GStreamer holds raw pointers to this
 * object and its handlers, so teardown must stop the pipeline first.
 */
#include "core/pipeline.h"

#include <gst/app/app.h>

#include "core/log.h"
#include "core/thread_fence.h"

namespace taurel {
namespace {

using ErrorPtr = Owned<GError, g_error_free>;

constexpr const char* kRequiredElements[] = {
    "appsrc",     "appsink",      "audiotestsrc", "audioconvert", "audioresample",
    "videoscale", "opusenc",      "opusdec",      "vp8enc",       "vp8dec",
    "rtpopuspay", "rtpopusdepay", "rtpvp8pay",    "rtpvp8depay",  "rtpjitterbuffer",
};

}  // namespace

bool LoadMediaFramework() {
  // The initializer runs once, even with concurrent callers, and a failure is remembered too:
  // installing a missing element helps only after a restart.
  static const bool loaded = [] {
    // The application's crash handler must keep its signals.
    gst_segtrap_set_enabled(FALSE);
    if (!gst_init_check(nullptr, nullptr, nullptr)) return false;
    for (const char* name : kRequiredElements) {
      // The temporary ObjectPtr drops the reference that the lookup returned; only the element's
      // presence matters here.
      if (ObjectPtr<GstElementFactory>(gst_element_factory_find(name))) continue;
      Log(kLogError, std::string("the GStreamer element ") + name + " is not installed");
      return false;
    }
    return true;
  }();
  return loaded;
}

GstClockTime MediaTime() {
  // The first call fixes the origin, so times start near zero. The clock counts microseconds and
  // the result is in nanoseconds: 5 µs after the origin gives 5000.
  static const gint64 origin = g_get_monotonic_time();
  return static_cast<GstClockTime>(g_get_monotonic_time() - origin) * GST_USECOND;
}

Pipeline::Pipeline(const std::string& description, MediaError error_kind) : error_kind_(error_kind) {
  GError* raw_error = nullptr;
  // With the fatal flag a faulty description yields null instead of a partly built pipeline;
  // pipeline_ then stays null and complete_ false.
  GstElement* element =
      gst_parse_launch_full(description.c_str(), nullptr, GST_PARSE_FLAG_FATAL_ERRORS, &raw_error);
  if (const ErrorPtr error{raw_error}) ReportError(error_kind_, error->code, error->message);
  if (!element) return;
  // The parser returns a floating reference, which must be sunk for pipeline_ to own it.
  pipeline_.reset(GST_ELEMENT(gst_object_ref_sink(element)));
  complete_ = true;
  in_ = Find("in");
  out_ = Find("out");
  const ObjectPtr<GstBus> bus(gst_element_get_bus(element));
  gst_bus_set_sync_handler(
      bus.get(),
      [](GstBus*, GstMessage* message, gpointer self) {
        const ThreadFence fence;
        static_cast<Pipeline*>(self)->HandleMessage(message);
        gst_message_unref(message);
        // Dropping keeps the message off the bus queue, which nothing here reads, and leaves its
        // reference to this handler; hence the unref above.
        return GST_BUS_DROP;
      },
      this, nullptr);
}

Pipeline::~Pipeline() {
  if (!pipeline_) return;
  // Going to NULL stops the streaming threads, so no handler is running when the members that they
  // use are destroyed.
  gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
  const ObjectPtr<GstBus> bus(gst_element_get_bus(pipeline_.get()));
  gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
  ThreadFence::Pass();
}

ObjectPtr<GstElement> Pipeline::Find(const char* name) const {
  return ObjectPtr<GstElement>(pipeline_ ? gst_bin_get_by_name(GST_BIN(pipeline_.get()), name) : nullptr);
}

void Pipeline::AttachSource(GstElement* source) { Attach(source, "first", true); }

void Pipeline::AttachSink(GstElement* sink) { Attach(sink, "last", false); }

void Pipeline::Attach(GstElement* element, const char* neighbour, bool ahead) {
  // Sinking takes a reference of our own, so an element that never gets into the bin is still
  // freed on return.
  const ObjectPtr<GstElement> added(element ? GST_ELEMENT(gst_object_ref_sink(element)) : nullptr);
  const auto other = Find(neighbour);
  // Once false, complete_ stays false. A null element or a missing neighbour ends the chain before
  // any GStreamer call sees it.
  complete_ = complete_ && added && other && gst_bin_add(GST_BIN(pipeline_.get()), element) &&
              (ahead ? gst_element_link(element, other.get()) : gst_element_link(other.get(), element));
}

void Pipeline::OnSample(std::function<void(GstSample*)> handler) {
  if (!out_) return;
  on_sample_ = std::move(handler);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = [](GstAppSink* sink, gpointer self) {
    const ThreadFence fence;
    // The pull gives null at the end of the stream. The handler only borrows the sample, which is
    // released when it returns.
    if (const SamplePtr sample{gst_app_sink_pull_sample(sink)})
      static_cast<Pipeline*>(self)->on_sample_(sample.get());
    return GST_FLOW_OK;
  };
  gst_app_sink_set_callbacks(GST_APP_SINK(out_.get()), &callbacks, this, nullptr);
}

void Pipeline::Probe(const char* element, GstPadProbeType type,
                     std::function<void(GstPadProbeInfo*)> handler) {
  const auto found = Find(element);
  if (!found) return;
  const ObjectPtr<GstPad> pad(gst_element_get_static_pad(found.get(), "src"));
  Probe(pad.get(), type, std::move(handler));
}

void Pipeline::Probe(GstPad* pad, GstPadProbeType type, std::function<void(GstPadProbeInfo*)> handler) {
  // GStreamer keeps the address of the stored handler. probes_ is a list because its entries stay
  // in place when more are added; a vector could move them.
  gst_pad_add_probe(
      pad, type,
      [](GstPad*, GstPadProbeInfo* info, gpointer data) {
        const ThreadFence fence;
        (*static_cast<ProbeHandler*>(data))(info);
        return GST_PAD_PROBE_OK;
      },
      &probes_.emplace_back(std::move(handler)), nullptr);
}

bool Pipeline::Start() {
  const ThreadFence fence;
  // Asynchronous and live state changes count as success here; an error that comes up later
  // arrives through HandleMessage.
  return complete_ && gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

void Pipeline::Push(BufferPtr buffer, GstClockTime time, GstCaps* caps) {
  if (!in_) return;
  {
    const ThreadFence fence;
    // The timestamps are written in place, so the caller must hold the only reference to the
    // buffer.
    buffer->pts = buffer->dts = time;
  }
  if (caps) gst_app_src_set_caps(GST_APP_SRC(in_.get()), caps);
  // The appsrc takes over the reference, hence the release.
  gst_app_src_push_buffer(GST_APP_SRC(in_.get()), buffer.release());
}

void Pipeline::SendUpstream(GstEvent* event) {
  // The event is consumed on both paths, so the caller must not use it afterwards.
  if (!out_) return gst_event_unref(event);
  const ObjectPtr<GstPad> pad(gst_element_get_static_pad(out_.get(), "sink"));
  gst_pad_push_event(pad.get(), event);
}

void Pipeline::HandleMessage(GstMessage* message) {
  if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
    GError* raw_error = nullptr;
    gst_message_parse_error(message, &raw_error, nullptr);
    const ErrorPtr error(raw_error);
    ReportError(error_kind_, error->code, std::string(GST_MESSAGE_SRC_NAME(message)) + ": " + error->message);
    if (on_error_) on_error_();
  } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS && loop_) {
    // A flushing seek waits for the streaming thread, which is the one that posts this message.
    gst_element_call_async(
        pipeline_.get(),
        [](GstElement* pipeline, gpointer) {
          // The flushing seek to zero also clears the end-of-stream state, without which the
          // elements would accept no more data.
          gst_element_seek_simple(pipeline, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0);
        },
        nullptr, nullptr);
  }
}

}  // namespace taurel
