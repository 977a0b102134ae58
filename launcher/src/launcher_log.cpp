#include "launcher_log.h"

#include <unistd.h>

#include <ctime>
#include <iostream>
#include <iterator>

#include "base/file_util.h"
#include "base/strings.h"

void log_to_file(const std::string& text) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);

  const base::FilePath file(base::StringPrintf("%scef_debug_%04d_%02d_%02d.log", LAUNCHER_LOG_DIR,
                                               local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
  const std::string line =
      base::StringPrintf("[%d %d:%d:%d] ", ::getpid(), local.tm_hour, local.tm_min, local.tm_sec) + text +
      '\n';
  if (base::AppendToFile(file, line, 0600)) std::cout << line << std::flush;
}

void log_to_file(std::ostream& stream) {
  log_to_file(std::string(std::istreambuf_iterator<char>(stream.rdbuf()), {}));
}
