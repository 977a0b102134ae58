#include "testing/sound_server.h"

#include <stdexcept>

#include "base/strings.h"
#include "testing/wait.h"

namespace test_support {
namespace {

std::vector<std::string> ClientVariables(const TempDir& folder) {
  // Should this server be gone, the library must not start one of the machine's own setup in its place.
  const std::string config = folder.Write("client.conf", "autospawn = no\n").value();
  return {"PULSE_SERVER=unix:" + folder.Path("native").value(), "PULSE_RUNTIME_PATH=" + folder.path().value(),
          "PULSE_CLIENTCONFIG=" + config};
}

ProcessOptions DaemonOptions(const TempDir& folder, std::vector<std::string> environment) {
  const std::string home = folder.path().value();
  for (const char* name : {"HOME=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=", "PULSE_STATE_PATH="})
    environment.push_back(name + home);
  environment.emplace_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
  return {std::move(environment)};
}

}  // namespace

// -n loads no default script: no sound card, no desktop modules, only the socket in the private folder.
// The socket lives in a folder only this user can enter, so it needs no cookie. setpriv ties the daemon to
// this process, so that a crashed test leaves none behind.
SoundServer::SoundServer()
    : client_environment_(ClientVariables(folder_)),
      daemon_({"setpriv", "--pdeathsig", "TERM", "pulseaudio", "--daemonize=no", "--exit-idle-time=-1",
               "--use-pid-file=no", "--realtime=no", "--high-priority=no", "--log-level=error", "-n", "-L",
               "module-native-protocol-unix auth-anonymous=1 socket=" + folder_.Path("native").value()},
              DaemonOptions(folder_, client_environment_)) {
  bool ended = false;
  const bool answers = WaitUntil([&] {
    ended = daemon_.Wait(std::chrono::milliseconds(0)).has_value();
    return ended || RunCommand({"pactl", "info"}, {}, {client_environment_}).exit_code == 0;
  });
  if (!answers || ended) throw std::runtime_error("the sound server did not start");
}

void SoundServer::ServeThisProcess() {
  for (const std::string& entry : client_environment_) {
    const size_t equals = entry.find('=');
    own_environment_.push_back(
        std::make_unique<ScopedEnv>(entry.substr(0, equals), entry.substr(equals + 1)));
  }
}

std::string SoundServer::Pactl(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"pactl"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  CommandResult result = RunCommand(command, {}, {client_environment_, {}, true});
  if (result.exit_code != 0) throw std::runtime_error("pactl " + arguments.at(0) + ": " + result.output);
  return std::move(result.output);
}

int SoundServer::LoadModule(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"load-module"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const std::string answer = Pactl(command);
  int module = -1;
  if (!base::StringToInt(base::TrimWhitespace(answer), &module)) throw std::runtime_error(answer);
  return module;
}

int SoundServer::LoadSpeaker(const std::string& name) const {
  return LoadModule({"module-null-sink", "sink_name=" + name});
}

int SoundServer::LoadMicrophone(const std::string& name, int tone_hz) const {
  return LoadModule({"module-sine-source", "source_name=" + name, base::StringPrintf("frequency=%d", tone_hz),
                     "rate=48000"});
}

void SoundServer::Unload(int module) const { Pactl({"unload-module", std::to_string(module)}); }

std::unique_ptr<ChildProcess> SoundServer::Record(const std::string& sink, const std::string& file) const {
  return std::make_unique<ChildProcess>(
      std::vector<std::string>{"parec", "--device=" + sink + ".monitor", "--raw", "--format=s16le",
                               "--rate=48000", "--channels=1", "--latency-msec=20", file},
      ProcessOptions{client_environment_});
}

}  // namespace test_support
