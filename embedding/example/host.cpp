#include <iostream>

#include "base/file_util.h"
#include "palvex/emm_sdk.h"
#include "patchcore/md5.h"
#include "utility/path_helper.h"

extern "C" int RunMain(int /*argc*/, char** argv, const char* version) {
  utility::PathHelper::SetPackageName(".example");
  const std::string data_folder = utility::PathHelper::AppUserDataDirectory();
  base::CreateDirectory(base::FilePath(data_folder));

  PXVeltrane::EmmSdk* management = PXVeltrane::EmmSdk::shareInstance();
  management->init("org.example.client", version, "1", nullptr, data_folder);
  const std::string device = management->getQuvid();
  PXVeltrane::EmmSdk::freeInstance();

  std::cout << "version " << version << "\nlauncher " << CMd5::GetMd5ForFile(argv[0], false) << "\ndevice "
            << device << std::endl;
  return 0;
}
