#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class OVFeedClient;

/// A meeting's clients in the order added. Thread-safe; the pointers stay valid until Clear().
class ClientList {
 public:
  ClientList();
  ~ClientList();

  /// Returns the listed client with that key, which is the one given unless the key was taken.
  OVFeedClient* Add(std::unique_ptr<OVFeedClient> client);
  OVFeedClient* Find(const std::string& key) const;
  std::vector<OVFeedClient*> All() const;
  void Clear();

  /// The first client that `matches`, which is called with no lock held.
  template <typename Predicate>
  OVFeedClient* First(Predicate matches) const {
    for (OVFeedClient* const client : All()) {
      if (matches(*client)) return client;
    }
    return nullptr;
  }

  template <typename Predicate>
  std::vector<OVFeedClient*> Select(Predicate matches) const {
    std::vector<OVFeedClient*> selected;
    for (OVFeedClient* const client : All()) {
      if (matches(*client)) selected.push_back(client);
    }
    return selected;
  }

 private:
  mutable std::mutex mutex_;  // Guards both.
  std::vector<OVFeedClient*> ordered_;
  std::unordered_map<std::string, std::unique_ptr<OVFeedClient>> by_key_;
};
