#include "support/data_folder.h"

#include "palvex/emm_sdk.h"
#include "palvex/utilities.h"

char* PXVeltrane::PX_g_appDataPath = nullptr;

namespace {

std::mutex g_folder_mutex;

}  // namespace

void SetDataFolder(const std::string& folder) {
  char* const copy = new char[folder.size() + 1]();
  folder.copy(copy, folder.size());
  const std::lock_guard lock(g_folder_mutex);
  delete[] std::exchange(PXVeltrane::PX_g_appDataPath, copy);
}

std::string InDataFolder(const std::string& name) {
  const std::lock_guard lock(g_folder_mutex);
  if (!PXVeltrane::PX_g_appDataPath) return {};
  return appDataFullPath(name, PXVeltrane::PX_g_appDataPath);
}

bool HasDataFolder() {
  const std::lock_guard lock(g_folder_mutex);
  return PXVeltrane::PX_g_appDataPath != nullptr;
}

char* PXVeltrane::EmmSdk::g_appDataPath() {
  const std::lock_guard lock(g_folder_mutex);
  return PX_g_appDataPath;
}

std::string GetDataFilePath() {
  const std::lock_guard lock(g_folder_mutex);
  return appDataFullPath("PXVeltrane.data", PXVeltrane::PX_g_appDataPath);
}
