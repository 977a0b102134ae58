#pragma once

#include "testing/sound_server.h"

/// A sound server for this process, made before whatever the fixtures that derive from it start, and
/// stopped after it: derive from this first.
struct OwnSoundServer {
  OwnSoundServer() { sound.ServeThisProcess(); }

  test_support::SoundServer sound;
};

/// A recording at least this long can be judged; the recogniser looks at its last 200 ms.
inline constexpr long kJudgedBytes = 48000 * 2 / 5;
