#pragma once

#include <nlohmann/json.hpp>
#include <string>

/// One stream's statistics samples of the current batch.
class OVMediaObject {
 public:
  static constexpr char kSendAudio[] = "sendAudio";
  static constexpr char kSendVideo[] = "sendVideo";
  static constexpr char kSendScreen[] = "sendScreen";
  static constexpr char kReceiveAudio[] = "receiveAudio";
  static constexpr char kReceiveVideo[] = "receiveVideo";
  static constexpr char kBandwidth[] = "videoBwe";
  static constexpr char kHardware[] = "hardwareStatus";

  OVMediaObject() = default;
  OVMediaObject(std::string ssrc, std::string type, std::string userName, nlohmann::json sample);

  void InitWithParam(std::string ssrc, std::string type, std::string userName, nlohmann::json sample);
  void pushStats(nlohmann::json sample) { history.push_back(std::move(sample)); }

  /// Adds to `aggregate`, which maps each measurement to the array of its values: all members of
  /// the first sample, and of the later ones those that this type of stream follows.
  void AggregateInto(nlohmann::json& aggregate) const;

  std::string ssrc;
  std::string type;
  std::string userName;
  nlohmann::json history;
};
