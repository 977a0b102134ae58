#include "store/store_manager.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "base/file_util.h"
#include "palvex/json_object.h"
#include "palvex/utilities.h"
#include "support/data_folder.h"
#include "support/sdk_log.h"

namespace {

// The file holds the bearer token.
constexpr mode_t kFileMode = 0600;

// Members that the server has set are kept.
std::string refactorWatermark(const std::string& text, const _activateInfos& user) {
  PXVeltrane::JsonObject settings(text);
  settings["watermark"].Add("userName", user.commonName);
  settings["watermark"].Add("account", user.phoneNo.empty() ? user.userName : user.phoneNo);
  return settings.ToString();
}

// `unreadable` tells a file that is there but cannot be read from one that is missing.
StoredState ReadStateFile(const std::string& path, bool* unreadable) {
  std::string bytes;
  *unreadable = false;
  // A save that was killed before its rename leaves a copy of the state, bearer token included.
  base::RemoveStaleTemporaries(base::FilePath(path));
  if (!base::ReadFileToString(base::FilePath(path), &bytes)) {
    *unreadable = errno != ENOENT;
    SdkLog(std::strerror(errno));
    return {};
  }
  const std::string text = UnProtectData(bytes.data(), bytes.size());
  const std::optional<StoredState> state = StoredState::FromJson(text);
  if (!state && !text.empty()) SdkLog("not activate");
  return state.value_or(StoredState());
}

}  // namespace

void StoreManager::initialize() {
  // Before the first `init` there is no file to load, and the state stays empty.
  const std::string file = InDataFolder("PXVeltrane.data");
  if (std::exchange(loaded_file_, file) == file) return;
  bool unreadable = false;
  StoredState state = ReadStateFile(file, &unreadable);
  Publish(std::move(state));
  const std::lock_guard lock(mutex_);
  state_unreadable_ = unreadable;
}

void StoreManager::setAccountId(int64_t account_id) {
  const std::lock_guard lock(mutex_);
  bound_account_ = account_id;
}

void StoreManager::clean() {
  if (!base::DeleteFile(base::FilePath(loaded_file_))) SdkLog("failed to remove the state file");
  base::RemoveStaleTemporaries(base::FilePath(loaded_file_));
  Publish({});
}

bool StoreManager::save(_activateInfos record, const std::optional<_sensitiveInfos>& sensitive,
                        const std::optional<_watermarkInfos>& watermark) {
  const auto current = ActiveSnapshot();
  StoredState state = current ? current->state : StoredState();
  state.activate = std::move(record);
  state.activate.accountId = bound_account_;
  if (sensitive) state.sensitive = sensitive;
  if (watermark) state.watermark = {watermark->checksum, refactorWatermark(watermark->key, state.activate)};
  if (!base::WriteFileAtomically(base::FilePath(loaded_file_), state.ToJson(), kFileMode)) {
    SdkLog("fopen failed to save to database");
    return false;
  }

  std::cout << "*** : " << state.activate.tenantId << std::endl;
  if (watermark) std::cout << "1 : " << MaskSecrets(state.watermark->key) << std::endl;
  Publish(std::move(state));
  SdkLog("激活信息缓存成功");
  if (sensitive) SdkLog("save sensitive info success");
  if (watermark) SdkLog("save watermark info success");
  return true;
}

_activateInfos StoreManager::activateInfos() const {
  const auto snapshot = ActiveSnapshot();
  return snapshot ? snapshot->state.activate : _activateInfos();
}

std::string StoreManager::getWatermark() const {
  const auto snapshot = ActiveSnapshot();
  if (!snapshot || !snapshot->state.watermark) return {};
  SdkLog(MaskSecrets(snapshot->state.watermark->key));
  return snapshot->state.watermark->key;
}

bool StoreManager::isSensitiveWord(const std::string& text) const {
  {
    // A device whose words cannot be read must not let every text through.
    const std::lock_guard lock(mutex_);
    if (state_unreadable_) return true;
  }
  const auto snapshot = ActiveSnapshot();
  return snapshot && snapshot->words.FindsAnyIn(text);
}

std::shared_ptr<const StoreManager::Snapshot> StoreManager::ActiveSnapshot() const {
  const std::lock_guard lock(mutex_);
  if (!snapshot_) return nullptr;
  const _activateInfos& record = snapshot_->state.activate;
  return record.accountId == bound_account_ && !record.udid.empty() ? snapshot_ : nullptr;
}

void StoreManager::Publish(StoredState state) {
  SetTokenInUse(state.activate.udid);
  WordMatcher words(state.sensitive ? state.sensitive->key : std::vector<std::string>());
  auto snapshot = std::make_shared<const Snapshot>(Snapshot{std::move(state), std::move(words)});
  const std::lock_guard lock(mutex_);
  snapshot_.swap(snapshot);
  state_unreadable_ = false;
}
