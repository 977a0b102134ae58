/*
 * Turns a text such as "camera:fps=15,color=1a73e8;speaker:hdmi" into a list of devices. Each
 * entry is a keyword with optional settings after a colon; it first gets defaults for its kind,
 * which ReadOption then overwrites. One unknown keyword or bad option rejects the whole text. The
 * separators cannot be escaped, so a name or path cannot contain a comma, a semicolon or a line
 * break.
 */
#include <algorithm>
#include <map>

#include "base/strings.h"
#include "core/text.h"
#include "devices/device.h"

namespace taurel {
namespace {

struct Kind {
  const char* keyword;
  DeviceType type;
  const char* name;
};

constexpr Kind kKinds[] = {
    {"camera", kDeviceCamera, "Test camera"},
    {"microphone", kDeviceAudioInput, "Test microphone"},
    {"speaker", kDeviceAudioOutput, "Test speaker"},
    {"screen", kDeviceScreen, "Test screen"},
};

// Text that is no number becomes 0, which fails the range check because every caller's least is
// above 0. The output is written even on failure.
bool ReadNumber(const std::string& text, int least, int most, int& number) {
  number = ToNumber<int>(text).value_or(0);
  return number >= least && number <= most;
}

bool ReadOption(const std::string& option, Device& device) {
  const auto [name, value] = Cut(option, '=');
  if (option == "default") device.is_default = true;
  if (option == "hdmi") device.form_factor = kFormFactorDisplay;
  if (option == "plain") device.plain = true;
  // The flags match the whole option, so "plain=1" is not a flag and ends up refused below.
  if (option == "default" || option == "hdmi" || option == "plain") return true;
  if (name == "id") return !(device.id = value).empty() && value.size() <= kMaxDeviceIdBytes;
  if (name == "name") return !(device.name = value).empty();
  if (name == "file") return !(device.file = value).empty();
  if (name == "tone") return ReadNumber(value, 20, 20000, device.tone_hz);
  if (name == "fps") return ReadNumber(value, 1, 60, device.format.frame_rate);
  if (name == "size") {
    const auto [width, height] = Cut(value, 'x');
    return ReadNumber(width, 16, 4096, device.format.width) &&
           ReadNumber(height, 16, 4096, device.format.height);
  }
  const auto color = ToNumber<std::uint32_t>(value, 16);
  // Unknown names are refused here as well. A colour needs exactly six hex digits.
  if (name != "color" || value.size() != 6 || !color) return false;
  device.color = *color;
  return true;
}

}  // namespace

std::optional<std::vector<Device>> ParseSyntheticDevices(const std::string& text) {
  std::vector<Device> devices;
  std::map<DeviceType, int> counts;
  for (const auto& entry : Tokens(text, ";\n")) {
    const auto [keyword, options] = Cut(base::TrimWhitespace(entry), ':');
    // A text of "none" thus gives an empty list, which differs from the null of a malformed text.
    if (keyword.empty() || keyword == "none") continue;
    const auto* kind =
        std::find_if(std::begin(kKinds), std::end(kKinds),
                     [&wanted = keyword](const Kind& known) { return wanted == known.keyword; });
    if (kind == std::end(kKinds)) return std::nullopt;

    // Counted per type, even for entries with an id of their own: "camera:id=a;screen;camera"
    // yields a, screen-1 and camera-2.
    const std::string number = std::to_string(++counts[kind->type]);
    Device& device = devices.emplace_back();
    device.type = kind->type;
    device.id = keyword + "-" + number;
    device.name = kind->name + (" " + number);
    // Set before the options are read, so that "hdmi" can replace it.
    if (device.type == kDeviceAudioOutput) device.form_factor = kFormFactorSpeakers;
    for (const auto& option : Tokens(options, ",")) {
      if (!ReadOption(option, device)) return std::nullopt;
    }
  }
  return devices;
}

}  // namespace taurel
