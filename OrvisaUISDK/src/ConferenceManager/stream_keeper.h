#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "rtcsdk/media_stream.h"

/// Turns the plain stream pointers of the RTC SDK's events into shared ownership, so that a stream
/// is deleted exactly once however often it is reported. Thread-safe.
class StreamKeeper {
 public:
  using Stream = OVRTCMediaSdk::OVRTCMediaStream;

  /// Takes a new stream over, or shares in one taken before. It stays alive at least until Release().
  /// Null for a stream that is being deleted: its destructor waits for an event that still names it.
  std::shared_ptr<Stream> Keep(Stream* stream);
  /// Leaves the stream to those who hold it.
  void Release(const Stream* stream);
  void ReleaseAll();

 private:
  struct Entry {
    std::weak_ptr<Stream> known;
    std::shared_ptr<Stream> kept;
  };

  struct Table {
    std::mutex mutex;  // Guards entries. No stream is deleted under it.
    std::map<const Stream*, Entry> entries;
  };

  const std::shared_ptr<Table> table_ = std::make_shared<Table>();  // Streams may outlive it.
};
