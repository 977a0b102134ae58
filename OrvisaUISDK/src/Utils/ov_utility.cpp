#include "Utils/ov_utility.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QPixmap>
#include <iostream>

#include "Utils/SysInfo/system_info.h"

bool OVUtility::createDirectoryRecursive(const std::string& path) {
  for (size_t end = 1; (end = path.find_first_of("/\\", end)) != std::string::npos; ++end) {
    const std::string folder = path.substr(0, end);
    if (::mkdir(folder.c_str(), 0777) != 0 && ::access(folder.c_str(), F_OK) != 0) return false;
  }
  return true;
}

bool OVUtility::createDirectory(std::string path) {
  if (::access(path.c_str(), F_OK) == 0 || createDirectoryRecursive(path + '/')) return true;
  std::cerr << "createDirectoryRecursive failed!" << path;
  return false;
}

std::string OVUtility::getCurrentTimeStr() { return FormatLocalTime("%Y-%m-%d-%H.%M.%S"); }

std::string OVUtility::getCurrentProcessName() {
  const std::string path = GetAppdataPath();
  return path.substr(path.rfind('/') + 1);
}

std::string OVUtility::GetExePath() { return ::GetExePath(); }

std::string OVUtility::saveQPixmapToFile(QPixmap picture, std::string path) {
  constexpr int kStrongestCompression = 0;
  QBuffer png;
  png.open(QIODevice::WriteOnly);
  const bool encoded = picture.save(&png, "PNG", kStrongestCompression);

  QFile file(QString::fromStdString(path));
  if (encoded && !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    qDebug() << "file open failed! errorCode:" << file.error();
    return {};
  }
  if (!encoded || file.write(png.data()) != png.size() || !file.flush()) {
    qDebug() << "file.write failed! errorCode:" << file.error();
    return {};
  }
  qDebug() << "png buffer len = " << png.size();
  return path;
}
