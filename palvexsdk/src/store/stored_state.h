#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _activateInfos {
  int32_t version = 0;
  std::string serverIp;
  int32_t port = 0;
  std::string tenantId;
  /// The client UID that the server assigned; it is also the bearer token.
  std::string udid;
  int64_t accountId = 0;
  int64_t maxcmdnum = 0;
  std::string userName;
  std::string commonName;
  std::string phoneNo;
};

struct _sensitiveInfos {
  std::string checksum;
  std::vector<std::string> key;
};

struct _watermarkInfos {
  std::string checksum;
  /// The settings as JSON text.
  std::string key;
};

/// What the state file holds.
struct StoredState {
  /// Nothing unless the text holds an activation.
  static std::optional<StoredState> FromJson(const std::string& text);
  std::string ToJson() const;

  _activateInfos activate;
  std::optional<_sensitiveInfos> sensitive;
  std::optional<_watermarkInfos> watermark;
};
