#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

class OVFeedClient;

/// What a feed client, and whoever holds one, asks of the conference service that made it.
/// Safe on any thread.
class OVFeedClientService {
 public:
  /// Of the local devices; all true until the devices are known.
  virtual bool IsAudioEnable() const = 0;
  virtual bool IsCameraEnable() const = 0;
  /// Sends a request to the meeting server, again and again until it is answered.
  virtual void RequestApi(const std::string& topic, const std::string& messageType,
                          const nlohmann::json& body) = 0;
  /// A share finds its sharer here. Null for an unknown key.
  virtual OVFeedClient* GetClientWithUUID(const std::string& key) const = 0;
  /// Whether one's own camera is shown mirrored.
  virtual bool MirrorsOwnCamera() const = 0;

 protected:
  ~OVFeedClientService() = default;
};
