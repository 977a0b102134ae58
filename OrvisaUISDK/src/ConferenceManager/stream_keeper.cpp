#include "ConferenceManager/stream_keeper.h"

std::shared_ptr<StreamKeeper::Stream> StreamKeeper::Keep(Stream* stream) {
  const std::lock_guard lock(mutex_);
  for (auto entry = streams_.begin(); entry != streams_.end();) {
    entry = entry->second.known.expired() ? streams_.erase(entry) : std::next(entry);
  }
  Entry& entry = streams_[stream];
  entry.kept = entry.known.lock();
  if (!entry.kept) entry.kept.reset(stream);
  entry.known = entry.kept;
  return entry.kept;
}

void StreamKeeper::Release(const Stream* stream) {
  std::shared_ptr<Stream> released;
  const std::lock_guard lock(mutex_);
  if (const auto entry = streams_.find(stream); entry != streams_.end()) released.swap(entry->second.kept);
}

void StreamKeeper::ReleaseAll() {
  decltype(streams_) released;
  const std::lock_guard lock(mutex_);
  streams_.swap(released);
}
