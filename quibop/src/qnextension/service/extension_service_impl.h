#pragma once

#include <mutex>

#include "qnextension/component/json_reading.h"
#include "qnextension/model/artifact.h"
#include "quibop/extension_service.h"

namespace qnextension {

using ComponentConfiguration = std::map<std::string, std::map<std::string, std::string>>;

/// `lock_` guards every member and is held for the whole of each public operation.
class QNExtensionServiceImpl final : public QNExtensionService {
 public:
  void SetFoundationVersion(const std::string& version) override;
  bool LoadAllExtensionInfos() override;
  bool UnloadAllExtensionInfos() override;
  bool GetExtensionInfoByID(const std::string& extension_id, Extension** extension) override;
  bool GetExtensionInfosByExntensionPointID(const std::string& point_id,
                                            std::vector<Extension*>& extensions) override;
  bool GetConfigurationsByID(ModuleCode code, std::map<std::string, std::string>* configurations) override;
  bool IsModuleEnabled(ModuleCode code, bool& is_enabled) override;
  bool IsFeatueEnabled(FeatureCode code, bool& is_enabled) override;
  std::string GetH5ExtensionBundleId(const std::string& host) override;
  std::string GetH5ExtensionAccessKey(const std::string& bundle_id) override;
  bool SetSecKey(const std::string& sec_key) override;

 private:
  bool FindExtensions(const base::FilePath& directory);
  void RecordModules(const Json& modules);
  void RecordH5Pairs(const Json& hosts);
  void PublishAdmittedArtifacts();

  std::mutex lock_;
  std::list<Extension*> _extensions;
  std::list<ExtensionPointImpl*> _extension_points;
  std::vector<std::unique_ptr<Artifact>> _artifacts;
  std::vector<std::unique_ptr<Extension>> _adapters;
  ComponentConfiguration _configurations;
  std::map<std::string, std::string> _h5_extension_host_bundleId_mapping;
  std::map<std::string, std::string> _h5_extension_bundleId_accessKey_mapping;
  base::Version foundation_version_;
  std::string sec_key_;
};

}  // namespace qnextension
