/*
 * Keeps one table entry for each stream pointer: Keep makes or shares the ownership, Release gives
 * up the table's part, and the deleter erases the entry.
 */
#include "ConferenceManager/stream_keeper.h"

std::shared_ptr<StreamKeeper::Stream> StreamKeeper::Keep(Stream* stream) {
  // The entry outlasts the destructor, and goes before another stream can get the same address.
  const auto end = [weak_table = std::weak_ptr(table_)](Stream* ended) {
    ended->~Stream();
    if (const auto table = weak_table.lock()) {
      const std::lock_guard lock(table->mutex);
      table->entries.erase(ended);
    }
    ::operator delete(ended);
  };

  const std::lock_guard lock(table_->mutex);
  const auto [found, is_new] = table_->entries.try_emplace(stream);
  Entry& entry = found->second;
  entry.kept = is_new ? std::shared_ptr<Stream>(stream, end) : entry.known.lock();
  entry.known = entry.kept;
  return entry.kept;
}

void StreamKeeper::Release(const Stream* stream) {
  // Declared before the lock and so destroyed after it. The deleter takes the same mutex and would
  // deadlock if the last owner went while it was held. ReleaseAll relies on the same order.
  std::shared_ptr<Stream> released;
  const std::lock_guard lock(table_->mutex);
  const auto entry = table_->entries.find(stream);
  if (entry != table_->entries.end()) released.swap(entry->second.kept);
}

void StreamKeeper::ReleaseAll() {
  decltype(Table::entries) released;
  const std::lock_guard lock(table_->mutex);
  table_->entries.swap(released);
}
