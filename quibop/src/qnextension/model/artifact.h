#pragma once

#include <memory>

#include "quibop/extension_model.h"

// The records of one manifest. An artifact owns its points and a point its extensions; the references back do
// not own. Only the parser fills them; afterwards they are read-only.
namespace qnextension {

class ExtensionPointImpl;

/// One extension package: a folder with a manifest and, as a rule, a library.
struct Artifact {
  std::string id_;
  base::Version version_;
  /// The oldest framework that can run it.
  base::Version foundation_version_;
  std::string bin_file_path_;
  base::FilePath root_path_;
  std::string resources_path_;
  std::string lib_file_md5_;
  std::string sign_md5_;
  std::vector<std::unique_ptr<ExtensionPointImpl>> extension_points_;
};

class ExtensionImpl final : public Extension {
 public:
  explicit ExtensionImpl(ExtensionPointImpl& owner) : owner_ep_(owner) {}

  std::string GetID() override { return id_; }
  std::string GetVersion() override { return version_; }
  std::string GetExtensionPointID() override;
  std::string GetExtensionPointUUID() override;
  std::string GetClassID() override { return clsid_; }
  std::map<std::string, std::string> GetPayloads() override { return payloads_; }
  std::string GetBinPath() override { return artifact().bin_file_path_; }
  std::map<std::string, std::vector<std::string>> GetConstraints() override { return constraints_; }
  base::FilePath GetRootPath() override { return artifact().root_path_; }
  SettingMap GetSetttingMap() override { return setting_maps_; }
  std::string GetResourcesPath() override {
    return resource_path_.empty() ? artifact().resources_path_ : resource_path_;
  }
  bool IsSingleton() override { return isSingleton_; }
  std::string GetLibFileMD5() override { return artifact().lib_file_md5_; }
  std::string GetSignMD5() override { return artifact().sign_md5_; }

  /// An adapter uses the resources of the extension that it wraps.
  void SetResourcePath(std::string path) { resource_path_ = std::move(path); }

 private:
  friend class ArtifactParser;

  const Artifact& artifact() const;

  std::string id_;
  std::string version_;
  std::string clsid_;
  bool isSingleton_ = true;
  std::map<std::string, std::string> payloads_;
  std::map<std::string, std::vector<std::string>> constraints_;
  SettingMap setting_maps_;
  ExtensionPointImpl& owner_ep_;
  std::string resource_path_;
};

class ExtensionPointImpl final : public ExtensionPoint {
 public:
  ExtensionPointImpl(const Artifact& owner, std::string id, std::string iid)
      : id_(std::move(id)), iid_(std::move(iid)), owner_aritifact_(owner) {}

  std::string GetID() override { return id_; }
  std::string GetName() override { return {}; }
  std::string GetDescription() override { return {}; }
  std::string GetModuleGroupID() override { return {}; }
  std::string GetModuleId() override { return {}; }
  std::string GetIid() override { return iid_; }
  base::Version GetModuleVersion() override { return {}; }
  base::Version GetFoundationVersion() override { return {}; }
  std::vector<ExtensionPointPermission> GetPermissions() override { return {}; }
  ExtensionPointType GtExtensionType() override { return ExtensionPointTypeUnkown; }
  std::vector<ExtensionPointPayloadMetaItem> GetPayloadMetas() override { return {}; }
  bool GetExtensions(std::list<Extension*>& extensions) override;
  bool Invoke() override { return false; }

  void AddExtension(std::unique_ptr<Extension> extension) { extensions_.push_back(std::move(extension)); }
  const Artifact& GetOwnerArtifact() const { return owner_aritifact_; }

 private:
  std::string id_;
  std::string iid_;
  std::vector<std::unique_ptr<Extension>> extensions_;
  const Artifact& owner_aritifact_;
};

}  // namespace qnextension
