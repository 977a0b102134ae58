#include "qnextension/security/library_verify.h"

#include "qnextension/log/log_service.h"
#include "qnextension/security/md5_utility.h"

namespace qnextension {
namespace {

class QNExtensionLibFileVerifyImpl final : public QNExtensionLibFileVerify {
 public:
  bool Verify(const std::string& file_path, const std::string& file_md5) override {
    std::string md5;
    if (!QNUtility_MD5_File_String(file_path, md5)) {
      return Fail("[SignVerify] Verify lib file md5 failed, because of generate lib file md5 failed.");
    }
    if (file_md5.empty()) {
      return Fail("[SignVerify] Verify lib file md5 failed, because of the manifest gives no libFileMD5.");
    }
    if (md5 != file_md5) {
      return Fail(
          "[SignVerify] Verify lib file md5 failed, because of lib file md5 %s differs from the "
          "manifest's %s.",
          md5, file_md5);
    }
    return Succeed("[SignVerify] Verify lib file md5 success.");
  }
};

class QNExtensionSignVerifyImpl final : public QNExtensionSignVerify {
 public:
  bool SignVerify(const std::string&, const std::string&, const std::string&) override { return true; }
};

}  // namespace

QNExtensionLibFileVerify* QNExtensionLibFileVerify::GetInstance() {
  static QNExtensionLibFileVerifyImpl instance;
  return &instance;
}

QNExtensionSignVerify* QNExtensionSignVerify::GetInstance() {
  static QNExtensionSignVerifyImpl instance;
  return &instance;
}

}  // namespace qnextension
