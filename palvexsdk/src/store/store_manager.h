#pragma once

#include <memory>
#include <mutex>

#include "store/stored_state.h"
#include "store/word_matcher.h"
#include "support/shared_instance.h"

/// The SDK's state, in memory and in its file.
///
/// Only the running command changes it. Readers on any thread take an unchanging snapshot; `mutex_` guards
/// just that pointer and the bound account.
class StoreManager : public SharedInstance<StoreManager> {
 public:
  /// Loaded at once, so that the first question finds the stored state whichever call comes first.
  StoreManager() { initialize(); }

  /// Loads the file, unless the state already comes from the current data folder.
  void initialize();
  void setAccountId(int64_t account_id);
  /// Removes the file too.
  void clean();

  /// False when the file cannot be written; file and memory then stay as they were.
  /// The record is stored for the bound account, in one step with the policies that are given.
  bool save(_activateInfos record, const std::optional<_sensitiveInfos>& sensitive = {},
            const std::optional<_watermarkInfos>& watermark = {});

  /// The record is the bound account's and has a client UID.
  bool isActivated() const { return ActiveSnapshot() != nullptr; }
  _activateInfos activateInfos() const;
  std::string getWatermark() const;
  /// True too while the state file is there but cannot be read.
  bool isSensitiveWord(const std::string& text) const;

 private:
  struct Snapshot {
    StoredState state;
    WordMatcher words;
  };

  std::shared_ptr<const Snapshot> ActiveSnapshot() const;
  void Publish(StoredState state);

  std::string loaded_file_;
  mutable std::mutex mutex_;
  std::shared_ptr<const Snapshot> snapshot_;
  int64_t bound_account_ = 0;
  /// The file was there but could not be read: every text counts as sensitive until a save or clean.
  bool state_unreadable_ = false;
};
