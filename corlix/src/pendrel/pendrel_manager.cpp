#include "pendrel/pendrel_manager.h"

#include <cstdlib>
#include <ctime>

#include "client/leaky_instance.h"
#include "client/log_stream.h"
#include "codec/json_helper.h"
#include "corlix/client.h"
#include "http/http_client.h"
#include "pendrel/pendrel_logger.h"
#include "pendrel/user_level.h"

namespace Pendrel {
namespace {

constexpr int kLargestDraw = 10000;

PendrelLogger& Logger() { return *PendrelLogger::GetInstance(); }

}  // namespace

PendrelManager* PendrelManager::GetInstance() { return Biz::LeakyInstance<PendrelManager>(); }

void PendrelManager::Init(const std::string& folder, const std::string& text) {
  if (!Biz::IsCorlixEnable()) return;
  // Left to the log library's thread, setting up libcurl and OpenSSL could coincide with the process's exit.
  Biz::HttpClient::GetInstance();
  std::unique_lock lock(mutex_);
  if (state_ != State::kClosed) return;
  if (Logger().PendrelInit(folder, text) == kPendrelNoHandle) {
    lock.unlock();
    Biz::ErrorLine() << "Init pendrel failed!";
    return;
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  draw_ = std::rand() % kLargestDraw + 1;
  state_ = State::kOpen;
  lock.unlock();
  StartAllSubscribe();
}

void PendrelManager::UnInit() {
  std::unique_lock lock(mutex_);
  if (state_ != State::kOpen) return;
  state_ = State::kClosing;
  lock.unlock();
  Logger().PendrelUnInit();
  lock.lock();
  draw_ = 0;
  subscription_keys_.clear();
  subscriptions_.clear();
  common_params_.clear();
  user_data_.clear();
  state_ = State::kClosed;
}

bool PendrelManager::IsOpen() const {
  const std::lock_guard lock(mutex_);
  return state_ == State::kOpen;
}

const char* PendrelManager::GetPendrelVersion() const {
  return IsOpen() ? Logger().GetPendrelVersion() : nullptr;
}

void PendrelManager::SetPriority(PendrelLevel level) {
  if (!IsOpen()) return;
  Logger().SetPendrelPriority(level);
  Biz::InfoLine() << "Set pendrel log level: " << level;
}

void PendrelManager::GetPriority(PendrelLevel& level) {
  if (IsOpen() && Logger().GetPendrelPriority(level) != 0)
    Biz::ErrorLine() << "Get pendrel log level failed!";
}

void PendrelManager::Flush() {
  if (IsOpen()) Logger().PendrelFlushFile();
}

bool PendrelManager::LogInfo(const std::string&, const std::string& type, PendrelLevel level,
                             const std::string& record) {
  if (!IsOpen()) return false;
  Biz::JsonPool pool;
  rapidjson::Document parsed(pool.get());
  if (!Biz::ParseJson(record, &parsed)) {
    Biz::ErrorLine() << "pendrel log message format error!";
    return false;
  }
  Logger().PendrelLogInfo("*", ShouldRealTimeUpload(type, parsed) ? type : "local", level, "", 0, "", record);
  return true;
}

void PendrelManager::SetCommonParams(const TextMap& params) {
  const std::lock_guard lock(mutex_);
  if (state_ != State::kOpen) return;
  StoreCommonParams(params);
  ApplyCommonParams(params);
}

void PendrelManager::StoreCommonParams(const TextMap& params) { common_params_ = params; }

void PendrelManager::ApplyCommonParams(const TextMap& params) { Logger().SetPendrelCommonParams(params); }

void PendrelManager::GetCommonParams(TextMap& params) {
  const std::lock_guard lock(mutex_);
  if (state_ == State::kOpen) params = common_params_;
}

void PendrelManager::SetUserData(const std::string& key, const std::string& value) {
  const std::lock_guard lock(mutex_);
  if (state_ == State::kOpen) user_data_.try_emplace(key, key == kUserLevelKey ? LevelOfTags(value) : value);
}

bool PendrelManager::GetUserData(const std::string& key, std::string& value) {
  const std::lock_guard lock(mutex_);
  const auto found = user_data_.find(key);
  if (state_ != State::kOpen || found == user_data_.end()) return false;
  value = found->second;
  return true;
}

std::string PendrelManager::GetUserLevel() {
  std::string level;
  GetUserData(kUserLevelKey, level);
  return level;
}

}  // namespace Pendrel
