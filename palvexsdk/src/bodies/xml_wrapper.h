#pragma once

#include <map>
#include <string>

struct _AdditionInfos {
  std::string idToken;
  std::string deviceId;
  std::string tenantId;
  std::string packageName;
  std::string clientVersion;
  std::string clientBuildNum;
  std::string clientUid;
};

/// The bodies of the three XML commands, and their answers.
class xmlWrapper {
 public:
  explicit xmlWrapper(const _AdditionInfos& infos) : infos_(infos) {}

  std::string activeContent() const;
  std::string uploadDeviceInfoContent() const;
  std::string uploadPullResponseContent(const std::string& cmd, const std::string& flownum, int result) const;

  /// Adds the answer's values under their element names; nothing for a text that is not XML.
  static void parse(const std::string& answer, std::map<std::string, std::string>& values);

 private:
  _AdditionInfos infos_;
};
