#include "qnextension/model/artifact.h"

namespace qnextension {

std::string ExtensionImpl::GetExtensionPointID() { return owner_ep_.GetID(); }

std::string ExtensionImpl::GetExtensionPointUUID() { return owner_ep_.GetIid(); }

const Artifact& ExtensionImpl::artifact() const { return owner_ep_.GetOwnerArtifact(); }

bool ExtensionPointImpl::GetExtensions(std::list<Extension*>& extensions) {
  for (const auto& extension : extensions_) extensions.push_back(extension.get());
  return true;
}

}  // namespace qnextension
