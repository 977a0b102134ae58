#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "base/file_util.h"
#include "testing/local_server.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace {

using test_support::LocalServer;
using testing::IsEmpty;

test_support::CommandResult Fetch(const LocalServer& server, const std::string& ca_file) {
  return test_support::RunCommand({"curl", "--silent", "--noproxy", "*", "--cacert", ca_file,
                                   "https://127.0.0.1:" + std::to_string(server.port()) + "/page?a=1"});
}

// The clients' certificate tests mean something only if a correct client tells these three apart.
TEST(LocalServers, AreTrustedOnlyUnderTheirOwnAuthorityAndName) {
  constexpr int kCurlPeerFailedVerification = 60;
  LocalServer server("web");
  LocalServer misnamed("web", {"--certificate-for", "other.invalid"});
  server.Order("script", {{"path", "/page"}, {"body", "hello"}});

  EXPECT_EQ(Fetch(server, misnamed.ca_file()).exit_code, kCurlPeerFailedVerification);
  EXPECT_EQ(Fetch(misnamed, misnamed.ca_file()).exit_code, kCurlPeerFailedVerification);
  EXPECT_EQ(Fetch(server, server.ca_file()).output, "hello");
  EXPECT_EQ(server.Order("requests").at(0).at("query").at("a"), "1");

  server.process().CloseInput();
  EXPECT_EQ(server.process().Wait(), 0);
}

std::vector<std::string> NamesIn(const base::FilePath& folder) {
  std::vector<std::string> names;
  for (const base::FilePath& entry : base::ListDirectory(folder)) names.push_back(entry.BaseName().value());
  return names;
}

// A killed server runs no cleanup of its own, and the end of a test closes the input and then sends SIGTERM,
// which can come in the midst of the server's own cleanup.
TEST(LocalServers, LeaveNothingInTheTemporaryFolderHoweverTheyEnd) {
  const test_support::TempDir temporary;
  const test_support::ScopedEnv temporary_variable("TMPDIR", temporary.path().value());
  const struct {
    const char* name;
    void (*end)(test_support::ChildProcess&);
  } kEndings[] = {
      {"at the end of the test", [](test_support::ChildProcess&) {}},
      {"input closed", [](test_support::ChildProcess& server) { server.CloseInput(); }},
      {"SIGTERM", [](test_support::ChildProcess& server) { server.Signal(SIGTERM); }},
      {"SIGKILL", [](test_support::ChildProcess& server) { server.Signal(SIGKILL); }},
  };
  for (const auto& ending : kEndings) {
    {
      LocalServer server("web");
      ASSERT_TRUE(base::PathExists(base::FilePath(server.ca_file()))) << ending.name;
      ending.end(server.process());
    }
    EXPECT_THAT(NamesIn(temporary.path()), IsEmpty()) << ending.name;
  }
}

}  // namespace
