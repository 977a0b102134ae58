/*
 * Keeps the streams of a connection by id, together with the requests that wait. Enqueue, Publish
 * and AddRemote each give the stream a weak reference back to the directory, through which its
 * destructor reaches Forget().
 */
#include "Stream/stream_directory.h"

#include "Stream/stream_state.h"

namespace OVRTCMediaSdk {

void StreamDirectory::Forget(OVRTCMediaStream* stream) {
  // Takes the mutex itself, unlike the other members, so the caller must not hold it.
  const std::lock_guard lock(mutex);
  // Without this the engine would go on sending a stream that its owner has unpublished and deleted.
  for (const StreamRequest& request : requests.TakeAllOf(stream)) {
    if (request.kind == StreamRequest::kUnpublish) stream->Withdraw();
  }
  // Searches by pointer, because setStreamId() may have changed the id since the stream was
  // entered.
  for (auto entry = local.begin(); entry != local.end();) {
    entry = entry->second == stream ? local.erase(entry) : std::next(entry);
  }
  for (auto entry = remote.begin(); entry != remote.end(); ++entry) {
    if (entry->second.stream != stream) continue;
    // The user got the pointer from a lookup and is deleting it.
    static_cast<void>(entry->second.unclaimed.release());
    remote.erase(entry);
    break;
  }
}

void StreamDirectory::Lend(OVRTCMediaStream* stream, std::unique_lock<std::mutex> lock,
                           const std::function<void(OVRTCMediaStream*)>& use) {
  // The mutex is released only once the loan has begun. Released earlier, it would let the
  // destructor finish before `use` runs.
  stream->state_->loans.Use([&](OVRTCMediaStream* lent) {
    lock.unlock();
    use(lent);
  });
}

void StreamDirectory::Enqueue(StreamRequest request) {
  if (request.stream) request.stream->SetDirectory(weak_from_this());
  requests.Add(std::move(request));
}

bool StreamDirectory::Publish(OVRTCMediaStream* stream) {
  stream->SetDirectory(weak_from_this());
  // A stream already listed under the id stays, and the result is false, yet the engine is still
  // asked to publish.
  const bool is_new = local.emplace(stream->getStreamId(), stream).second;
  return stream->Publish() && is_new;
}

bool StreamDirectory::Unpublish(OVRTCMediaStream* stream) {
  local.erase(stream->getStreamId());
  // Taking off the last local stream gives false, even if the engine removed it.
  return stream->Withdraw() && !local.empty();
}

OVRTCMediaStream* StreamDirectory::AddRemote(const std::string& id,
                                             std::unique_ptr<OVRTCMediaStream> stream) {
  stream->SetDirectory(weak_from_this());
  RemoteEntry& entry = remote[id];
  entry.stream = stream.get();
  entry.unclaimed = std::move(stream);
  return entry.stream;
}

OVRTCMediaStream* StreamDirectory::Find(const std::string& id) const {
  // A local stream hides a remote one with the same id.
  if (const auto entry = local.find(id); entry != local.end()) return entry->second;
  const auto entry = remote.find(id);
  return entry == remote.end() ? nullptr : entry->second.stream;
}

OVRTCMediaStream* StreamDirectory::FirstLocal(bool screen) const {
  // Goes by the order of the ids, not by the time of publishing.
  for (const auto& [id, stream] : local) {
    if (stream->isLocalStream() && stream->hasScreen() == screen) return stream;
  }
  return nullptr;
}

}  // namespace OVRTCMediaSdk
