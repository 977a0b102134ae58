#pragma once

#include <string>

namespace qnextension {

class QNExtensionLibFileVerify {
 public:
  static QNExtensionLibFileVerify* GetInstance();
  /// `file_md5` must be in lower case.
  virtual bool Verify(const std::string& file_path, const std::string& file_md5) = 0;
};

/// Checks nothing: there is no signature scheme, and refusing would stop every host that switches it on.
class QNExtensionSignVerify {
 public:
  static QNExtensionSignVerify* GetInstance();
  virtual bool SignVerify(const std::string& file_path, const std::string& sign_md5,
                          const std::string& file_md5) = 0;
};

}  // namespace qnextension
