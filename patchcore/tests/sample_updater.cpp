// A small updater that the tests drive through its switches.

#include <QCoreApplication>
#include <cstdlib>
#include <iostream>

#include "patchcore/patchcore.h"

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  const CCmdLines switches(argc, argv, L'-');

  if (switches.HasSwitch(L"-echo")) std::cout << Utils::ws2s(switches.GetSwitchValue(L"-echo")) << std::endl;
  if (switches.HasSwitch(L"-restart")) {
    return os::ExecuteProcess(Utils::GetAppFullPath(), "-echo \"two -words  apart\" -last", "", 0) ? 0 : 1;
  }
  if (switches.HasSwitch(L"-lock")) {
    bool already_running = false;
    os::CreateMutexInit(true, L"", already_running);
    std::cout << (already_running ? "second" : "only") << std::endl;
    // The child echoes the test's lines, and ends when the test closes its input.
    if (switches.HasSwitch(L"-stay")) return std::system("cat");
    os::DestroyMutex();
  }
  return 0;
}
