#pragma once

#include <istream>
#include <optional>
#include <string>

#include "palvex/device_util.h"

// What the SDK's and the plug-in's collectors have in common besides their exported functions.
PALVEX_BEGIN_SCOPE

/// Each module defines this one; the SDK's does nothing.
void LogInPlugin(const std::string& line);
/// Prints the line; the plug-in also logs it.
void Report(const std::string& line);

/// The facts that identify a device, the text that is hashed, and its digest in upper case.
std::string IdentityFacts(const DeviceInfo& info);
std::string WrapFacts(const std::string& facts);
std::string DigestText(const std::string& wrapped);

void ParseMacAddress(std::istream&& lines, const std::string& marker, std::string& out);

/// Only for fixed command lines. Nothing when no shell can be started.
std::optional<std::string> ReadShellOutput(const char* command);
bool SudoAccepts(const std::string& password);

PALVEX_END_SCOPE
