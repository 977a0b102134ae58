#pragma once

#include <cstdint>
#include <string>

#include "OrvisaUISDK/export.h"

/// Process-wide UI settings. They have no lock: the host sets them before it starts a meeting.
class OVUISDK_API GlobalData {
 public:
  /// 1 draws video with a painter, any other value with OpenGL. The SDK chooses anew before each
  /// pre-join or calling dialog.
  static int32_t RENDERMODE;
  /// While 0, a participant's second-language name is preferred to the display name.
  static int32_t LANGUAGE;

  // The host's own; the SDK does not read them.
  static float SCALING;
  static std::string VERSION;
  static std::string CLIENTENV;
};
