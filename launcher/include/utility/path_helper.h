#pragma once

#include <string>

#include "base/file_path.h"

#pragma GCC visibility push(default)

/// Where things are. The launcher exports these functions to the host. None of them creates a folder.
namespace utility::PathHelper {

/// Names the per-user folder under the home folder. Call it before other threads ask for paths.
void SetPackageName(const std::string& name);

/// The home folder joined with the package name. Always true.
bool GetDefaultUserDataDirectory(base::FilePath* result);
/// Always false.
bool AppUserDataDirectoryExists();
std::string AppUserDataDirectory();
std::string AppUserLogsDirectory();

/// These four name the same folder.
std::string AppConfPath();
std::string AppResourcesDataPath();
std::string AppResourcesDataCaFile();
std::string AppSystemLogsDirectory();

/// The executable's folder with a trailing "/"; empty when the system does not tell.
std::string GetExePath();
std::string GetExecutableDirectory();
/// `GetExePath()` and a second "/".
std::string GetUsingPath();
std::string AppResourcesDirectory();
std::string AppConfGeneralFile();

bool IsValidVersion(const std::string& version);
/// The first word of the file "version" above the executable's folder, or "1.0.0.1".
std::string GetCurrentVersion();

}  // namespace utility::PathHelper

#pragma GCC visibility pop
