#pragma once

#include <functional>
#include <string>

#include "base/file_path.h"
#include "corlix/log.h"

namespace Corlix {

/// Each call blocks, does not retry, and runs one of its callbacks before it returns; either may be empty.
/// A request has 10 seconds to connect and 30 in all.
class CORLIX_API ICorlixNetwork {
 public:
  using Ok = std::function<void(const std::string& text)>;
  using Fail = std::function<void(int code, const std::string& reason)>;

  static ICorlixNetwork* GetInstance();

  /// `ok` gets the media id. Each chunk of 8 MiB is one request, which takes an uplink of about 2.3 Mbit/s,
  /// and a new call starts from the first chunk again.
  void UploadFile(const base::FilePath& file, const Ok& ok, const Fail& fail);
  /// Posts the JSON text to the log hub as it is; `ok` gets the answer's body.
  void UploadLogsToRivlet(const std::string& batch, const Ok& ok, const Fail& fail);
  /// `ok` gets the staged-upgrade information. The failure code is always -1.
  void GetGrayUpgradeInfo(const std::string& app_uuid, const Ok& ok, const Fail& fail);
  /// Calls neither callback when the configuration sends the report to the host's operations service.
  void UpdateUserLocalLogStatus(const LogConfig& task, const std::string& media_id, const std::string& biz_id,
                                const Ok& ok, const Fail& fail);
};

}  // namespace Corlix
