/*
 * Gives GLib and GStreamer handles a single owner that releases them at the end of its scope, and
 * maps buffers for reading in the same way. The release function is part of the pointer's type, so
 * an owner is no larger than a raw pointer.
 */
#pragma once

#include <gst/gst.h>

#include <memory>

namespace taurel {

template <auto Release>
struct Releaser {
  template <typename T>
  void operator()(T* handle) const {
    Release(handle);
  }
};

/// Owns a C handle that `Release` frees.
template <typename T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

// Buffers, caps and samples all begin with a GstMiniObject, so one function can release all three.
inline void UnrefMiniObject(void* object) { gst_mini_object_unref(static_cast<GstMiniObject*>(object)); }

template <typename T>
using ObjectPtr = Owned<T, g_object_unref>;
using TextPtr = Owned<gchar, g_free>;
using BufferPtr = Owned<GstBuffer, UnrefMiniObject>;
using CapsPtr = Owned<GstCaps, UnrefMiniObject>;
using SamplePtr = Owned<GstSample, UnrefMiniObject>;

/// Read access to a buffer's bytes.
class MappedBuffer {
 public:
  // Takes no reference, so the buffer must outlive this object. A failed mapping shows as size 0;
  // check that before reading data.
  explicit MappedBuffer(GstBuffer* buffer)
      : buffer_(buffer), mapped_(gst_buffer_map(buffer, &info_, GST_MAP_READ)) {}
  MappedBuffer(const MappedBuffer&) = delete;
  MappedBuffer& operator=(const MappedBuffer&) = delete;
  ~MappedBuffer() {
    if (mapped_) gst_buffer_unmap(buffer_, &info_);
  }

  const guint8* data() const { return info_.data; }
  std::size_t size() const { return mapped_ ? info_.size : 0; }

 private:
  GstBuffer* const buffer_;
  // Must stay declared before mapped_, whose initializer fills it; in the other order this
  // initializer would wipe the mapping.
  GstMapInfo info_{};
  const bool mapped_;
};

}  // namespace taurel
