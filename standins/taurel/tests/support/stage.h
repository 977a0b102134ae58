#pragma once

#include <memory>
#include <string>

#include "taurel/taurel.h"
#include "taurel_testing/recognition.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace taurel_testing {

/// Each has a camera, a microphone and a speaker whose id is the name.
struct Person {
  const char* name;
  std::uint32_t color;
  int tone_hz;
};

inline constexpr Person kAnn{"ann", 0x3a7bd5, 440};
inline constexpr Person kBob{"bob", 0xd5713a, 700};
inline constexpr Person kCarl{"carl", 0x3aa86b, 1000};

/// An engine factory with the devices of the three persons, and `more_devices`.
class Stage {
 public:
  explicit Stage(const std::string& more_devices = "", const std::string& ice = "loopback");

  taurel::PeerConnectionFactoryInterface& factory() { return *factory_; }
  const test_support::TempDir& folder() const { return folder_; }
  std::string SpeakerFile(const Person& person) const { return folder_.Path(person.name).value(); }
  /// Plugs and unplugs.
  void SetMoreDevices(const std::string& more_devices);

 private:
  test_support::TempDir folder_;
  test_support::ScopedEnv devices_;
  test_support::ScopedEnv ice_;
  std::unique_ptr<taurel::PeerConnectionFactoryInterface> factory_;
};

int Watch(taurel::PeerConnectionInterface& connection, taurel::TrackHandle track, PatternWatcher& watcher);

}  // namespace taurel_testing
