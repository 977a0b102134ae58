#pragma once

#include "qnextension/component/json_reading.h"
#include "qnextension/model/artifact.h"

namespace qnextension {

/// Reads manifests. A point or extension without an "id" is skipped and its siblings stay. It logs nothing.
class ArtifactParser {
 public:
  /// Null unless the folder holds a "manifest.json" that is a JSON object.
  static std::unique_ptr<Artifact> Parse(const base::FilePath& directory);
  /// The result refers to `point` but is not added to it.
  static std::unique_ptr<ExtensionImpl> ParseExtension(ExtensionPointImpl& point, const Json& object);

 private:
  static std::unique_ptr<Artifact> ParseArtifact(const base::FilePath& directory, const Json& manifest);
  static std::unique_ptr<ExtensionPointImpl> ParseExtensionPoint(const Artifact& artifact,
                                                                 const Json& object);
};

}  // namespace qnextension
