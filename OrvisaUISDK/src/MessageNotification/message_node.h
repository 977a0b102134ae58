#pragma once

#include <functional>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "OrvisaUISDK/export.h"
#include "base/task_queue.h"

/// Composes the notifications for the user's companion application. Linux has no channel to that
/// application, so they are dropped unless one is given to the constructor. Thread-safe.
class OVUISDK_API OVMessageNode {
 public:
  /// Delivers one message and returns the answer, or an empty text.
  using Channel = std::function<std::string(const std::string& message)>;

  static OVMessageNode* getInstance();

  explicit OVMessageNode(Channel channel = {}) : channel_(std::move(channel)) {}

  /// Stores the track id of all later messages and announces the start.
  void InitCallback(const char* unused, std::string track);
  void NotifyNativeStart();
  void ReEnterMeeting(const char* unused);
  void NotifyStartDisplayStream();
  void NotifyNativeExitMeeting();
  void CommitRlx(nlohmann::json log);
  /// Reports a pressed button, such as "hub-mute-button", from another thread.
  void ActionLog(std::string button);
  /// Logs the answer.
  void GetProjectorStatus();

 private:
  std::string Send(const char* path, const nlohmann::json& body, bool with_response = false);

  const Channel channel_;
  std::mutex mutex_;  // Guards track_.
  std::string track_;
  base::TaskQueue actions_;
};
