#pragma once

#include <string>

class QPixmap;

class OVUtility {
 public:
  static bool Is64BitOS() { return false; }

  /// Makes every folder whose name ends before a slash or backslash: a and a/b for "a/b/c".
  static bool createDirectoryRecursive(const std::string& path);
  /// Makes the last part too.
  static bool createDirectory(std::string path);

  /// Local time, as in 2024-01-05-13.07.09.
  static std::string getCurrentTimeStr();
  static std::string getCurrentProcessName();
  /// With a closing slash; empty when the system does not tell.
  static std::string GetExePath();

  /// Writes a PNG file. Returns the path, or an empty text on failure.
  static std::string saveQPixmapToFile(QPixmap picture, std::string path);
};
