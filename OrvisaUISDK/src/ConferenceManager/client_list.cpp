/*
 * Keeps a map that owns the clients by key and a list of their pointers in insertion order in step
 * under one mutex.
 */
#include "ConferenceManager/client_list.h"

#include "Model/feed_client.h"

ClientList::ClientList() = default;

ClientList::~ClientList() = default;

OVFeedClient* ClientList::Add(std::unique_ptr<OVFeedClient> client) {
  const std::lock_guard lock(mutex_);
  // With a taken key try_emplace leaves `client` unmoved, and it is deleted on return.
  const auto [entry, added] = by_key_.try_emplace(client->key, std::move(client));
  if (added) ordered_.push_back(entry->second.get());
  return entry->second.get();
}

OVFeedClient* ClientList::Find(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  const auto found = by_key_.find(key);
  return found == by_key_.end() ? nullptr : found->second.get();
}

std::vector<OVFeedClient*> ClientList::All() const {
  const std::lock_guard lock(mutex_);
  return ordered_;
}

void ClientList::Clear() {
  // Declared before the lock, so destroyed after it: the clients' destructors run with the mutex
  // free.
  decltype(by_key_) removed;
  const std::lock_guard lock(mutex_);
  ordered_.clear();
  by_key_.swap(removed);
}
