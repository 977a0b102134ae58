#include <set>

#include "base/strings.h"
#include "core/handles.h"
#include "core/text.h"
#include "devices/device.h"

namespace taurel {
namespace {

constexpr std::pair<const char*, DeviceType> kClasses[] = {
    {"Video/Source", kDeviceCamera},
    {"Audio/Sink", kDeviceAudioOutput},
    {"Audio/Source", kDeviceAudioInput},
};

// The properties that name a device across restarts, in the spelling of each provider.
constexpr const char* kIdProperties[] = {"node.name", "api.v4l2.path", "device.path", "sysfs.path"};

/// Starts the providers that work here; they keep their lists current from then on. A GstDeviceMonitor
/// would probe the others again on every call, which blocks and, without a sound server, leaks.
std::vector<GstDeviceProvider*> StartProviders() {
  std::vector<GstDeviceProvider*> providers;
  std::set<std::string> superseded;
  // Best first, so that a sound server hides the drivers beneath it.
  const Owned<GList, gst_plugin_feature_list_free> factories(
      g_list_sort(gst_device_provider_factory_list_get_device_providers(GST_RANK_MARGINAL),
                  gst_plugin_feature_rank_compare_func));
  for (const GList* entry = factories.get(); entry; entry = entry->next) {
    auto* factory = GST_DEVICE_PROVIDER_FACTORY(entry->data);
    // Every provider of speakers also has sources; one without them lists graphics cards.
    if (!gst_device_provider_factory_has_classes(factory, "Source") ||
        superseded.count(GST_OBJECT_NAME(factory)))
      continue;
    ObjectPtr<GstDeviceProvider> provider(gst_device_provider_factory_get(factory));
    if (!provider || !gst_device_provider_start(provider.get())) continue;
    const Owned<gchar*, g_strfreev> hidden(gst_device_provider_get_hidden_providers(provider.get()));
    for (gchar** name = hidden.get(); name && *name; ++name) superseded.insert(*name);
    providers.push_back(provider.release());
  }
  return providers;
}

std::string StableId(GstDevice* hardware, const GstStructure* properties, const std::string& name) {
  std::string id;
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(hardware), "internal-name")) {
    gchar* text = nullptr;
    g_object_get(hardware, "internal-name", &text, nullptr);
    id = OrEmpty(TextPtr(text).get());
  }
  for (const char* property : kIdProperties) {
    if (id.empty()) id = OrEmpty(gst_structure_get_string(properties, property));
  }
  if (id.empty()) id = name;
  if (id.size() <= kMaxDeviceIdBytes) return id;
  return TextPtr(g_compute_checksum_for_string(G_CHECKSUM_SHA256, id.c_str(), -1)).get();
}

std::optional<Device> Describe(std::shared_ptr<GstDevice> hardware, DeviceType type) {
  Owned<GstStructure, gst_structure_free> properties(gst_device_get_properties(hardware.get()));
  if (!properties) properties.reset(gst_structure_new_empty("none"));
  // A speaker's monitor poses as a microphone.
  if (OrEmpty(gst_structure_get_string(properties.get(), "device.class")) == "monitor") return std::nullopt;

  Device device;
  device.type = type;
  device.name = OrEmpty(TextPtr(gst_device_get_display_name(hardware.get())).get());
  device.id = StableId(hardware.get(), properties.get(), device.name);
  gboolean is_default = FALSE;
  gst_structure_get_boolean(properties.get(), "is-default", &is_default);
  device.is_default = is_default;
  if (type == kDeviceAudioOutput) {
    const bool hdmi = base::ToLowerASCII(device.id + device.name).find("hdmi") != std::string::npos;
    device.form_factor = hdmi ? kFormFactorDisplay : kFormFactorSpeakers;
  }
  device.hardware = std::move(hardware);
  return device;
}

}  // namespace

std::vector<Device> ListHardwareDevices() {
  static const auto* const providers = new std::vector(StartProviders());
  std::vector<Device> devices;
  for (GstDeviceProvider* provider : *providers) {
    const Owned<GList, g_list_free> list(gst_device_provider_get_devices(provider));
    for (const GList* entry = list.get(); entry; entry = entry->next) {
      const std::shared_ptr<GstDevice> hardware(GST_DEVICE(entry->data), gst_object_unref);
      for (const auto& [name, type] : kClasses) {
        if (!gst_device_has_classes(hardware.get(), name)) continue;
        if (auto device = Describe(hardware, type)) devices.push_back(std::move(*device));
      }
    }
  }
  return devices;
}

}  // namespace taurel
