#pragma once

// One small, real job for each library beside the meeting SDK, as the shortest way to use it. A job
// returns what it found, for someone else to check, and throws when the library fails.

#include <stdexcept>
#include <string>

#include "base/file_path.h"
#include "json_lines.h"

namespace host {

struct Job {
  const Json& arguments;
  base::FilePath data_folder;
  std::string version;
};

inline void Require(bool condition, const std::string& complaint) {
  if (!condition) throw std::runtime_error(complaint);
}

/// In the second process: offers the stand-in key centre on the bus.
Json ServeKeyCentre(const Job& job);

Json CallOtherProcess(const Job& job);
Json EncryptMessage(const Job& job);
Json LoadExtensions(const Job& job);
Json ReadCardItem(const Job& job);
Json ReadChatButton(const Job& job);
Json GuardText(const Job& job);
Json PullPolicy(const Job& job);
Json UploadLog(const Job& job);
Json HashFile(const Job& job);

}  // namespace host
