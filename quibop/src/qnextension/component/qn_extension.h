#pragma once

#include "qnextension/component/unknown_imp.h"
#include "quibop/base_extension.h"

namespace qnextension {

/// Keeps what the manifest says about one extension object.
class QNExtension : public IBaseExtension, public by::CUnknownImp {
 public:
  bool ValueForKey(const std::string& key, std::string& value) override;
  bool SetPayloads(std::map<std::string, std::string>& payloads) override;
  bool ConstraintForKey(const std::string& key, std::vector<std::string>& constraint) override;
  bool SetConstraints(std::map<std::string, std::vector<std::string>>& constraints) override;
  HRESULT Initialization() override;
  std::string GetResourcesPath() override;
  bool SetResourcesPath(const std::string& resources_path) override;

 protected:
  /// Empty when there is none.
  std::string Payload(const std::string& key);

 private:
  std::map<std::string, std::string> payloads_;
  std::map<std::string, std::vector<std::string>> constraints_;
  std::string resources_path_;
};

/// The base of an extension class whose main interface is `Interface`.
template <typename Interface>
class ExtensionComponent : public by::Component<Interface, QNExtension> {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (iid == by::__uuid_s<IBaseExtension>::iid)
      return this->HandOut(static_cast<IBaseExtension*>(this), out);
    return by::Component<Interface, QNExtension>::QueryInterface(iid, out);
  }
};

}  // namespace qnextension
