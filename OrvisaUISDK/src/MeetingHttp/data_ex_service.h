#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "OrvisaUISDK/export.h"

/// Delivers a monitoring record without Qt, blocking the calling thread until the answer is read.
class OVUISDK_API DataExService {
 public:
  /// Adds the record's members to the URL's query. A failure is only logged.
  static void SendLogToRLX(std::string& url, nlohmann::json record);
};
