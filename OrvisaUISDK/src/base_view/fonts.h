#pragma once

#include <string>

// GUI thread only, with an application object.
namespace OVUISDK {

/// Registers a font file, once, and returns its family name; empty when the file is unusable.
std::string LoadFontFamilyFromFiles(const std::string& path);

/// Registers the fonts beside the executable and makes the text font the application's default.
void InitFonts();

/// Registrations die with the application object; call this when it is deleted.
void ClearFontCache();

}  // namespace OVUISDK
