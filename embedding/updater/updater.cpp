// Usage: updater -package <file> -md5 <digest>
#include <strings.h>

#include <QCoreApplication>
#include <iostream>

#include "patchcore/patchcore.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);  // names the folder of the lock file
  bool already_running = false;
  os::CreateMutexInit(true, L"", already_running);
  if (already_running) return 1;

  const CCmdLines switches(argc, argv, L'-');
  const std::string package = Utils::ws2s(switches.GetSwitchValue(L"-package"));
  const std::string expected = Utils::ws2s(switches.GetSwitchValue(L"-md5"));
  // The digest is in upper case, md5sum's and the extensions' manifests in lower case.
  const std::string digest = CMd5::GetMd5ForFile(package.c_str(), false);
  const bool intact = !digest.empty() && strcasecmp(digest.c_str(), expected.c_str()) == 0;
  std::cout << (intact ? "intact" : "changed") << '\n';
  os::DestroyMutex();
  return intact ? 0 : 3;
}
