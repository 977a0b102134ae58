/*
 * Registers font files with Qt and caches their family names by path, so a repeated request is
 * answered from the map. Start-up goes through the same loader for the icon fonts and for the text
 * font, which it then sets as the default. Clearing the cache makes the next request register its
 * file again.
 */
#include "base_view/fonts.h"

#include <glog/logging.h>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <map>

namespace OVUISDK {
namespace {

std::map<std::string, std::string>& FamiliesByPath() {
  static std::map<std::string, std::string> map_font_family;
  return map_font_family;
}

}  // namespace

std::string LoadFontFamilyFromFiles(const std::string& path) {
  auto& families = FamiliesByPath();
  if (const auto known = families.find(path); known != families.end()) return known->second;

  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    LOG(ERROR) << "Open font file error";
    return {};
  }
  const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
  // A rejected font has the id -1 and no families, and `value(0)` then gives an empty string
  // instead of failing.
  const std::string family = QFontDatabase::applicationFontFamilies(id).value(0).toStdString();
  // Failures are not cached, so a later call tries the file again.
  if (!family.empty()) families[path] = family;
  return family;
}

void InitFonts() {
  const std::string folder = QCoreApplication::applicationDirPath().toStdString() + "/Resources/fonts/";
  // Registration is the whole purpose here; the returned names are not needed.
  for (const char* icon_font : {"iconfont.ttf", "vrn-iconfont.ttf", "qemt-iconfont.ttf"}) {
    LoadFontFamilyFromFiles(folder + icon_font);
  }
  QFont font;
  font.setFamily(QString::fromStdString(LoadFontFamilyFromFiles(folder + "regular.otf")));
  QApplication::setFont(font);
  // Sheets and widgets ask for this family, which few Linux desktops have.
  QFont::insertSubstitution("Microsoft YaHei", font.family());
}

void ClearFontCache() { FamiliesByPath().clear(); }

}  // namespace OVUISDK
