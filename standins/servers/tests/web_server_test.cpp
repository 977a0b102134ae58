#include <gtest/gtest.h>

#include "testing/local_server.h"

namespace {

using test_support::LocalServer;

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

}  // namespace
