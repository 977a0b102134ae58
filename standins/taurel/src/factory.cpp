/*
 * Builds the factory from environment settings and implements its device, sound and volume calls.
 * Create loads GStreamer, checks TAUREL_ICE and TAUREL_DEVICES, and hands the parsed results to a
 * Factory, so bad settings fail there and not at the first call. The Factory passes its ICE
 * settings, its device catalogue and one shared AudioControls object to each connection it makes.
 * The mute and dump calls act on that same object.
 */
#include <fstream>

#include "core/log.h"
#include "core/text.h"
#include "devices/audio_pipelines.h"
#include "peer_connection.h"
#include "taurel/peer_connection_factory.h"

namespace taurel {
namespace {

constexpr unsigned kFullVolume = 255;
// Held in 64 bits, where it stays positive; as a signed 32-bit number it would be negative.
constexpr std::int64_t kDetailAccessDenied = 0x80070005;

// Keeps an unset variable (null) apart from one set to nothing. The copy matters because a later
// change of the environment may invalidate getenv's pointer.
std::optional<std::string> Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// The words combine in any order: "relay, loopback" sets both flags. One unknown word rejects the
// setting, while a text without words leaves the defaults.
std::optional<IceConfig> ParseIceSetting(const std::string& text) {
  IceConfig config;
  for (const auto& word : Tokens(text, ", ")) {
    if (word != "loopback" && word != "relay") return std::nullopt;
    (word == "relay" ? config.relay_only : config.loopback_only) = true;
  }
  return config;
}

// The pipeline would find out only after the call has returned.
bool IsWavFile(const std::string& path) {
  // The zeros stay in place where a file is missing or too short, so the comparison fails without
  // a separate check. Bytes 4 to 7 hold the RIFF size and are not compared.
  std::string header(12, '\0');
  std::ifstream(path, std::ios::binary).read(header.data(), header.size());
  return header.substr(0, 4) == "RIFF" && header.substr(8) == "WAVE";
}

// Lets callers pass null for any result they do not want.
template <typename T>
void Assign(T* output, T value) {
  if (output) *output = value;
}

// Returns true so that a setter can store and report success in one expression.
template <typename T>
bool Store(std::atomic<T>& setting, T value) {
  setting = value;
  return true;
}

class Factory final : public PeerConnectionFactoryInterface {
 public:
  Factory(IceConfig ice, DeviceCatalog devices) : ice_(std::move(ice)), devices_(std::move(devices)) {}

  std::unique_ptr<PeerConnectionInterface> CreatePeerConnection(const IceServer* servers, int server_count,
                                                                RTCMediaCallback* observer, void* context,
                                                                bool rgba_frames) override {
    // A copy, so that the servers of one connection do not carry over to the next.
    IceConfig ice = ice_;
    // A null array counts as no servers. A malformed URL costs only its own entry; the connection
    // is still made with the others.
    for (int i = 0; servers && i < server_count; ++i) {
      auto server = ParseIceServerUrl(OrEmpty(servers[i].url));
      if (!server) {
        Log(kLogWarning, "skipping the malformed ICE server URL " + OrEmpty(servers[i].url));
        continue;
      }
      server->username = OrEmpty(servers[i].username);
      server->password = OrEmpty(servers[i].credential);
      ice.servers.push_back(std::move(*server));
    }
    return MakePeerConnection({std::move(ice), devices_, rgba_frames ? kPixelFormatRGBA : kPixelFormatI420},
                              controls_, Observer(observer, context));
  }

  bool EnumDeviceInfo(DeviceInfo** cameras, std::int32_t* camera_count, DeviceInfo** outputs,
                      std::int32_t* output_count, DeviceInfo* default_output, DeviceInfo** inputs,
                      std::int32_t* input_count, DeviceInfo* default_input) override {
    // Owns the arrays handed to the caller. They stay valid until the same thread calls again or
    // ends; a call on another thread does not touch them.
    thread_local std::map<DeviceType, std::vector<DeviceInfo>> lent;
    lent.clear();
    // An unreadable list still fills the outputs, with counts of 0, and shows up in the return
    // value.
    const auto devices = devices_.List();
    for (const Device& device : devices.value_or(std::vector<Device>()))
      lent[device.type].push_back(device.Info());
    // Runs only after all devices are stored, since a further push_back could move an array
    // already lent. A type without devices gets a count of 0 and a blank default.
    const auto lend = [this](DeviceType type, DeviceInfo** array, std::int32_t* count,
                             DeviceInfo* default_device) {
      Assign(array, lent[type].data());
      Assign(count, static_cast<std::int32_t>(lent[type].size()));
      Assign(default_device, devices_.Find(type, "").value_or(Device()).Info());
    };
    lend(kDeviceCamera, cameras, camera_count, nullptr);
    lend(kDeviceAudioOutput, outputs, output_count, default_output);
    lend(kDeviceAudioInput, inputs, input_count, default_input);
    return devices.has_value();
  }

  bool StartAecDump(const char* path) override { return controls_->StartDump(OrEmpty(path)); }
  void StopAecDump() override { controls_->StopDump(); }

  bool StartPlayingFile(const std::string& path) override {
    // Prefers the speaker used last and falls back to the default one when that is gone.
    auto speaker = devices_.Find(kDeviceAudioOutput, controls_->last_speaker());
    if (!speaker) speaker = devices_.Find(kDeviceAudioOutput, "");
    if (!speaker || !IsWavFile(path)) return false;
    std::lock_guard lock(player_mutex_);
    // Replacing player_ drops the previous pipeline, so a new sound ends the one before. The lock
    // keeps two callers from swapping it at once.
    player_ = MakeSpeakerPipeline(*speaker, "filesrc name=sound ! wavparse");
    player_->Set("sound", "location", path.c_str());
    return player_->Start();
  }

  // These tests play and record nothing; they answer whether a device of the needed type exists.
  bool DoMicSpkLoopTest() override { return Has(kDeviceAudioInput) && Has(kDeviceAudioOutput); }
  bool DoAudioDeviceLoopTest() override { return DoMicSpkLoopTest(); }
  bool PlayAheadAudioDeviceLoopTest() override { return Has(kDeviceAudioOutput); }
  bool StartAudioInputTest() override { return Has(kDeviceAudioInput); }
  bool StopAudioInputTest() override { return Has(kDeviceAudioInput); }

  // The switches are atomic, so they can be set and read from different threads without a lock.
  bool MuteAdmSpeaker(bool mute) override { return Store(controls_->speaker_muted, mute); }
  bool MuteAdmMic(bool mute) override { return Store(controls_->microphone_muted, mute); }
  bool IsAudioOutputDeviceMuted() override { return controls_->speaker_muted; }
  bool GetSpeakerMute() override { return controls_->speaker_muted; }
  bool GetMicrophoneMute() override { return controls_->microphone_muted; }

  unsigned GetSpeakerVolume() override { return speaker_volume_; }
  bool SetSpeakerVolume(unsigned volume) override {
    // The range check comes first: 256 returns false and leaves the old volume in place.
    return volume <= kFullVolume && Store(speaker_volume_, volume);
  }
  unsigned GetMicrophoneVolume() override { return microphone_volume_; }
  bool SetMicrophoneVolume(unsigned volume) override {
    return volume <= kFullVolume && Store(microphone_volume_, volume);
  }

  // Rebuilds nothing; the answer tells whether the devices can still be listed.
  bool RecreateADM(std::int64_t* detail) override {
    // T is named because the literal 0 is an int and would contradict the type deduced from the
    // pointer.
    Assign<std::int64_t>(detail, 0);
    return devices_.List().has_value();
  }

 private:
  // An empty id asks for the default device of the type.
  bool Has(DeviceType type) const { return devices_.Find(type, "").has_value(); }

  const IceConfig ice_;
  const DeviceCatalog devices_;
  // Shared ownership, so that a connection can keep the controls beyond the factory's life.
  const std::shared_ptr<AudioControls> controls_ = std::make_shared<AudioControls>();
  std::atomic<unsigned> speaker_volume_{kFullVolume};
  std::atomic<unsigned> microphone_volume_{kFullVolume};
  std::mutex player_mutex_;
  std::unique_ptr<Pipeline> player_;
};

}  // namespace

// All three parameters are ignored.
std::unique_ptr<PeerConnectionFactoryInterface::FactoryReturn> PeerConnectionFactoryInterface::Create(
    const std::string&, bool, AudioSinkInterface*) {
  const auto fail = [](MediaError error, const char* reason) {
    ReportError(error, 0, reason);
    return std::make_unique<FactoryReturn>(FactoryReturn{nullptr, kResultFailed, error});
  };
  // Comes before the catalogue, whose hardware entries are GStreamer objects.
  if (!LoadMediaFramework()) return fail(kErrorEngineMissing, "GStreamer cannot be used");
  const auto ice = ParseIceSetting(Setting("TAUREL_ICE").value_or(""));
  if (!ice) return fail(kErrorBadSetting, "TAUREL_ICE is malformed");
  // Tested before the catalogue is built, as ParseSyntheticDevices knows no such keyword and would
  // call it malformed. This result carries its own detail and bypasses ReportError.
  if (Setting("TAUREL_DEVICES") == "denied")
    return std::make_unique<FactoryReturn>(FactoryReturn{nullptr, kResultFailed, kDetailAccessDenied});
  const DeviceCatalog devices(Setting("TAUREL_DEVICES"));
  if (!devices.List())
    return fail(kErrorBadSetting, "TAUREL_DEVICES is malformed or names an unreadable file");
  return std::make_unique<FactoryReturn>(
      FactoryReturn{std::make_unique<Factory>(*ice, devices), kResultOk, 0});
}

}  // namespace taurel
