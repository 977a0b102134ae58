#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace test_support {

/// A private PulseAudio daemon with no devices of its own, so that tests never reach this machine's
/// sound setup. The destructor stops it. Failures throw.
class SoundServer {
 public:
  SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  /// "NAME=value" entries that point a client process at this server.
  const std::vector<std::string>& ClientEnvironment() const { return client_environment_; }
  /// Points this process at the server, for the server's lifetime. Sound libraries connect once, so
  /// call this before anything in the process looks for sound devices.
  void ServeThisProcess();

  /// Answers the output of the command; throws when it fails.
  std::string Pactl(const std::vector<std::string>& arguments) const;
  /// A sink whose sound only its monitor hears. Answers the module to unload.
  int LoadSpeaker(const std::string& name) const;
  /// A source that plays a sine wave. Answers the module to unload.
  int LoadMicrophone(const std::string& name, int tone_hz) const;
  void Unload(int module) const;

  /// Appends what the sink plays to `file`, as 16-bit mono PCM at 48 kHz, until the process is destroyed.
  std::unique_ptr<ChildProcess> Record(const std::string& sink, const std::string& file) const;

 private:
  int LoadModule(const std::vector<std::string>& arguments) const;

  TempDir folder_;
  std::vector<std::string> client_environment_;
  ChildProcess daemon_;
  std::vector<std::unique_ptr<ScopedEnv>> own_environment_;
};

}  // namespace test_support
