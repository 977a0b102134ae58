#pragma once

#include "qnextension/component/json_reading.h"
#include "qnextension/model/artifact.h"

namespace qnextension {

bool GetExtBridgeMappingFilePath(base::FilePath& path);

/// "extbridge_mapping.json"; a missing or malformed file maps nothing.
Json ReadAdapterMapping();

/// One adapter for each extension whose point is mapped to a point of the artifact "extbridge", and likewise
/// for the adapters themselves. A chain ends before it would pass an adapter point for the second time.
std::vector<std::unique_ptr<Extension>> BuildAdapters(const Json& mapping,
                                                      const std::list<Extension*>& extensions,
                                                      const std::list<ExtensionPointImpl*>& points);

}  // namespace qnextension
