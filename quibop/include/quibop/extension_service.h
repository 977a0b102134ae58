#pragma once

#include <map>
#include <string>
#include <vector>

#include "quibop/extension_model.h"
#include "quibop/module_codes.h"

#pragma GCC visibility push(default)

namespace qnextension {

/// The catalogue. Load and unload it through the manager; the look-ups may be called from any thread.
/// A look-up that returns false leaves its out argument alone, unless it says otherwise.
class QNExtensionService {
 public:
  static QNExtensionService* GetInstance();

  virtual void SetFoundationVersion(const std::string& version) = 0;
  virtual bool LoadAllExtensionInfos() = 0;
  /// Keeps the modules' values, the H5 pairs, the version and the key.
  virtual bool UnloadAllExtensionInfos() = 0;
  /// The last extension with this ID.
  virtual bool GetExtensionInfoByID(const std::string& extension_id, Extension** extension) = 0;
  /// Appends.
  virtual bool GetExtensionInfosByExntensionPointID(const std::string& point_id,
                                                    std::vector<Extension*>& extensions) = 0;
  virtual bool GetConfigurationsByID(ModuleCode code, std::map<std::string, std::string>* configurations) = 0;
  /// Always sets `is_enabled`; false only for `kModuleCodeInvalid`.
  virtual bool IsModuleEnabled(ModuleCode code, bool& is_enabled) = 0;
  /// Of the modules that name the feature, the one whose ID sorts first decides.
  virtual bool IsFeatueEnabled(FeatureCode code, bool& is_enabled) = 0;
  /// Both are empty when nothing is recorded.
  virtual std::string GetH5ExtensionBundleId(const std::string& host) = 0;
  virtual std::string GetH5ExtensionAccessKey(const std::string& bundle_id) = 0;
  virtual bool SetSecKey(const std::string& sec_key) = 0;
};

}  // namespace qnextension

#pragma GCC visibility pop
