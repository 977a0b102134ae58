#pragma once

#include "quibop/module_codes.h"

namespace qnextension {

/// How "config.json" names a module or a feature; empty for a code that has no name.
const char* ModuleText(ModuleCode code);
const char* FeatureKey(FeatureCode code);

}  // namespace qnextension
