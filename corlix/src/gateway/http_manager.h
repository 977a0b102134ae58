#pragma once

#include <functional>
#include <string>

#include "base/file_path.h"
#include "corlix/log.h"
#include "gateway/error_result.h"

namespace Corlix {

/// The work behind ICorlixNetwork, whose header describes it. Keeps no state.
class CorlixHttpManager {
 public:
  static CorlixHttpManager* GetInstance();

  CorlixHttpManager();

  void UploadFile(const base::FilePath& file, const Biz::TextCallback& ok, const Biz::FailCallback& fail);
  void UploadLogsToRivlet(const std::string& batch, const Biz::TextCallback& ok,
                          const Biz::FailCallback& fail);
  /// `trace` hears which server is told.
  void UpdateUserLocalLogStatus(const LogConfig& task, const std::string& media_id,
                                const std::function<void(const std::string& event)>& trace,
                                const Biz::TextCallback& ok, const Biz::FailCallback& fail);
  void GetGrayUpgradeInfo(const std::string& app_uuid, const Biz::TextCallback& ok,
                          const Biz::FailCallback& fail);
};

}  // namespace Corlix
