#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

/// Builds one member's messages to the meeting server. Each gets a fresh request and message id.
struct OVSignalEnvelope {
  std::string member_uuid;
  std::string token;
  std::string trace_id;

  nlohmann::json GenerateApiMessage(const std::string& topic, const std::string& messageType,
                                    const nlohmann::json& body) const;
  nlohmann::json MakeRegister() const;
  nlohmann::json MakeKeepAlive() const;
};
