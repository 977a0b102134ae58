#pragma once

#include <functional>
#include <list>
#include <string>

#include "core/handles.h"
#include "taurel/diagnostics.h"

namespace taurel {

/// Loads GStreamer once. False when it, or an element that every call needs, is missing.
bool LoadMediaFramework();

/// The monotonic time with which the engine stamps pictures and sound.
GstClockTime MediaTime();

/// One small GStreamer pipeline, fed through an appsrc named "in" and read through an appsink named "out".
///
/// Handlers are set before Start and run on the pipeline's threads. The destructor waits for them, so
/// an owner declares its pipeline after everything that they use.
class Pipeline {
 public:
  /// `description` is launch syntax and must hold no outside text; give that through Set. Errors are
  /// reported to the error collector under `error_kind`.
  Pipeline(const std::string& description, MediaError error_kind);
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  ~Pipeline();

  template <typename Value>
  void Set(const char* element, const char* property, Value value) {
    if (const auto found = Find(element)) g_object_set(found.get(), property, value, nullptr);
  }

  /// Links a device's floating element ahead of the element named "first", or behind the one named "last".
  void AttachSource(GstElement* source);
  void AttachSink(GstElement* sink);

  void OnSample(std::function<void(GstSample*)> handler);
  void OnError(std::function<void()> handler) { on_error_ = std::move(handler); }
  /// Watches what passes the source pad of `element`.
  void Probe(const char* element, GstPadProbeType type, std::function<void(GstPadProbeInfo*)> handler);
  void Probe(GstPad* pad, GstPadProbeType type, std::function<void(GstPadProbeInfo*)> handler);
  /// Starts again from the beginning whenever a file ends.
  void Loop() { loop_ = true; }

  bool Start();
  /// `caps` may be null when the description fixes them.
  void Push(BufferPtr buffer, GstClockTime time, GstCaps* caps = nullptr);
  void SendUpstream(GstEvent* event);
  /// Null when there is no such element.
  ObjectPtr<GstElement> Find(const char* name) const;

 private:
  using ProbeHandler = std::function<void(GstPadProbeInfo*)>;

  void Attach(GstElement* element, const char* neighbour, bool ahead);
  void HandleMessage(GstMessage* message);

  const MediaError error_kind_;
  ObjectPtr<GstElement> pipeline_;
  ObjectPtr<GstElement> in_;
  ObjectPtr<GstElement> out_;
  bool complete_ = false;
  bool loop_ = false;
  std::function<void(GstSample*)> on_sample_;
  std::function<void()> on_error_;
  std::list<ProbeHandler> probes_;
};

}  // namespace taurel
