#include "sarvane_app.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "base/strings.h"
#include "utility/path_helper.h"

namespace {

using EntryPoint = int (*)(int argc, char** argv, const char* version);

const char* ChooseLibrary(int argc, char** argv) {
  const bool cleaning = std::any_of(
      argv, argv + argc, [](const char* argument) { return base::StartsWith(argument, "--type=cleaner"); });
  return cleaning ? "tidyhelper.so" : "application_sarvane.so";
}

std::string TakeLoaderError() {
  const char* error = ::dlerror();
  return error ? error : "";
}

int Fail(const std::string& reason) {
  if (!reason.empty()) std::cout << reason << std::endl;
  return EXIT_FAILURE;
}

}  // namespace

int SarvaneApp::RunMain(int argc, char** argv) {
  if (utility::PathHelper::GetExePath().empty()) return Fail("cannot find the launcher's own folder");

  // The host stays mapped after dlclose: some libraries' threads never stop and may still call it.
  const std::string path = utility::PathHelper::GetUsingPath() + ChooseLibrary(argc, argv);
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
  const std::string load_error = TakeLoaderError();
  const std::string version = utility::PathHelper::GetCurrentVersion();
  if (!library) return Fail(load_error);

  const auto entry_point = reinterpret_cast<EntryPoint>(::dlsym(library, "RunMain"));
  const std::string lookup_error = TakeLoaderError();
  if (entry_point) entry_point(argc, argv, version.c_str());
  ::dlclose(library);
  return entry_point ? EXIT_SUCCESS : Fail(lookup_error);
}
