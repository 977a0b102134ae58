/*
 * Starts an engine whose devices come from a file in a temporary folder. The environment names
 * that file and the ICE setting, and both it and the file are in place before the factory is
 * created.
 */
#include "support/stage.h"

#include <stdexcept>

#include "base/file_util.h"
#include "base/strings.h"

namespace taurel_testing {

Stage::Stage(const std::string& more_devices, const std::string& ice)
    : devices_("TAUREL_DEVICES", "@" + folder_.Path("devices").value()), ice_("TAUREL_ICE", ice) {
  SetMoreDevices(more_devices);
  factory_ = std::move(taurel::PeerConnectionFactoryInterface::Create("test", false, nullptr)->factory);
  if (!factory_) throw std::runtime_error("the engine does not start");
}

void Stage::SetMoreDevices(const std::string& more_devices) {
  std::string text;
  for (const Person& person : {kAnn, kBob, kCarl}) {
    text += base::StringPrintf("camera:id=%s,color=%06x,size=480x270,fps=10\n", person.name, person.color);
    text += base::StringPrintf("microphone:id=%s,tone=%d\n", person.name, person.tone_hz);
    text += base::StringPrintf("speaker:id=%s,file=%s\n", person.name, SpeakerFile(person).c_str());
  }
  // The list is written whole each time, so leaving out an extra device unplugs it, while the
  // three persons' devices stay.
  base::WriteFileAtomically(folder_.Path("devices"), text + more_devices);
}

// The engine keeps a bare pointer to `watcher`, which must outlive the callback.
int Watch(taurel::PeerConnectionInterface& connection, taurel::TrackHandle track, PatternWatcher& watcher) {
  const auto show = [](std::unique_ptr<taurel::VideoFrame> frame, void* user) {
    static_cast<PatternWatcher*>(user)->Add(*frame);
  };
  return connection.RegisterFrameCallback(track, show, &watcher, false, false);
}

}  // namespace taurel_testing
