#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

/// Delivers a monitoring record without Qt, blocking the calling thread until the answer is read.
class DataExService {
 public:
  /// Adds the record's members to the URL's query. A failure is only logged.
  static void SendLogToRLX(std::string& url, nlohmann::json record);
};
