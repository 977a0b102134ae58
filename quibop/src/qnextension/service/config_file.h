#pragma once

#include <optional>

#include "base/file_path.h"
#include "qnextension/component/json_reading.h"

namespace qnextension {

/// Reads "config.json" of the extensions folder. With a key the file is Base64 of AES-256-ECB ciphertext.
/// Logs why, when there is no result.
std::optional<Json> ReadConfigFile(const base::FilePath& directory, const std::string& key);

}  // namespace qnextension
