/*
 * Starts the host and divides its work between threads. Run checks the folders, builds the console
 * and the client, and registers the orders. A second thread then obeys standard input while the
 * calling thread runs the GUI sessions; the end of input stops the sessions, and both threads
 * finish before the client is destroyed.
 */
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "base/file_util.h"
#include "console.h"
#include "meetings/meeting_client.h"
#include "tour/tour.h"
#include "window_orders.h"

namespace host {
namespace {

constexpr char kUsage[] =
    "usage: sarvane DATA_FOLDER en|zh\n"
    "This host takes its orders on standard input. To see it work: /usr/bin/python3 bin/demo --help";

base::FilePath StringTable(const std::string& language) {
  const base::FilePath table = base::GetExecutableDirectory().Append("strings").Append(language + ".json");
  // Checked up front, so a wrong language fails with a clear message before any window or thread
  // exists.
  if (!base::PathExists(table)) throw std::runtime_error("there is no " + table.value());
  return table;
}

void Run(const base::FilePath& data_folder, const std::string& language, const char* version) {
  const base::FilePath string_table = StringTable(language);
  const base::FilePath log_folder = data_folder.Append("logs");
  // The meeting SDK changes the working directory.
  if (!data_folder.IsAbsolute()) throw std::runtime_error("the data folder must be an absolute path");
  if (!base::CreateDirectory(log_folder)) throw std::runtime_error("cannot make " + log_folder.value());
  // Libraries that are used before they are told a folder write beside the working directory.
  std::filesystem::current_path(data_folder.value());

  // Created before the client, which keeps a reference to it, and so destroyed after it.
  Console console(log_folder.Append("output.log"));
  MeetingClient client(console);
  OfferWindowOrders(console, client.ui());
  OfferTourOrders(console, data_folder, version);

  console.Announce("started", {version});
  std::thread orders([&] {
    console.ObeyUntilInputEnds();
    // Makes RunSessions return below; without it the main thread would wait for sessions forever.
    client.ui().Stop();
  });
  client.ui().RunSessions(string_table, log_folder);
  orders.join();
}

}  // namespace
}  // namespace host

extern "C" __attribute__((visibility("default"))) int RunMain(int argc, char** argv, const char* version) {
  // Writing to a relay or a console reader that has gone then fails with an error instead of
  // killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    // The program's name plus the two arguments.
    if (argc != 3) throw std::runtime_error(host::kUsage);
    host::Run(base::FilePath(argv[1]), argv[2], version);
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
  }
  // The launcher exits with 0 whatever this function returns.
  std::exit(EXIT_FAILURE);
}
