/*
 * Starts a Python server module and talks to it in lines of JSON over its standard input and
 * output. The first line holds the facts; after that an order writes one line and reads one
 * answer, so orders must not overlap.
 */
#include "testing/local_server.h"

#include <stdexcept>

#include "testing/paths.h"

namespace test_support {
namespace {

std::vector<std::string> CommandFor(const std::string& module, const TempDir& folder,
                                    const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {
      kPython, "-B", "-m", "sarvane_servers." + module, "--folder", folder.path().value()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

}  // namespace

// Members are made in order: the folder before the command that names it, the process before its
// first answer is read. Destruction runs backwards, so the process ends before its folder goes.
LocalServer::LocalServer(const std::string& module, const std::vector<std::string>& arguments)
    : process_(CommandFor(module, folder_, arguments), {{"PYTHONPATH=" + SourcePath("standins/servers")}}),
      facts_(ReadAnswer()) {}

nlohmann::json LocalServer::Order(const std::string& name, const nlohmann::json& arguments) {
  process_.WriteLine(nlohmann::json{{"order", name}, {"arguments", arguments}}.dump());
  const nlohmann::json answer = ReadAnswer();
  if (answer.contains("error")) throw std::runtime_error("order " + name + ": " + answer["error"].dump());
  return answer.at("result");
}

nlohmann::json LocalServer::ReadAnswer() {
  const std::optional<std::string> line = process_.ReadLine();
  if (!line) throw std::runtime_error("the local server did not answer");
  return nlohmann::json::parse(*line);
}

}  // namespace test_support
