#include "palvex/http_connect.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <netdb.h>

#include "testing/local_server.h"

namespace {

std::string g_port_for_80;

}  // namespace

// The client knows only port 80, which a test cannot have; this takes the C library's place and redirects it.
extern "C" __attribute__((visibility("default"))) int getaddrinfo(const char* host, const char* port,
                                                                  const addrinfo* wanted, addrinfo** found) {
  const auto resolve = reinterpret_cast<decltype(&getaddrinfo)>(::dlsym(RTLD_NEXT, "getaddrinfo"));
  return resolve(host, port && port == std::string("80") ? g_port_for_80.c_str() : port, wanted, found);
}

namespace {

using testing::EndsWith;
using testing::StartsWith;

class RawHttp : public testing::Test {
 protected:
  RawHttp() { g_port_for_80 = server_.facts()["plain_port"].dump(); }

  template <typename Action>
  static std::string Printed(Action action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
  }

  test_support::LocalServer server_{"web"};
  HttpConnect client_;
};

TEST_F(RawHttp, SendsWholeRequestsAndPrintsThemWithTheirAnswers) {
  server_.Order("script", {{"path", "/form"}, {"body", "thanks"}, {"times", 2}});
  // More than one write can carry.
  const std::string form = "a=" + std::string(8 << 20, 'b');

  EXPECT_THAT(Printed([&] { client_.getData("127.0.0.1", "/form", ""); }),
              testing::AllOf(StartsWith("GET /form? HTTP/1.0\r\nHost: 127.0.0.1\r\n"),
                             testing::HasSubstr("\r\n\r\n\nHTTP/1.1 200 OK\r\n"), EndsWith("thanks\n")));
  const std::string posted = Printed([&] { client_.postData("127.0.0.1", "/form", form); });
  EXPECT_THAT(posted.substr(form.size()), EndsWith("thanks\n"));

  const nlohmann::json post = server_.Order("requests").at(1);
  EXPECT_EQ(post["method"], "POST");
  EXPECT_EQ(post["headers"]["Content-Type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(post["headers"]["Content-Length"], std::to_string(form.size()));
  EXPECT_THAT(post["body"].get<std::string>(), StartsWith("a=bb"));
}

TEST_F(RawHttp, AnOverlongAnswerIsCut) {
  server_.Order("script", {{"path", "/"}, {"body", std::string(2 << 20, 'x')}});
  const std::string printed = Printed([&] { client_.getData("127.0.0.1", "/", ""); });
  EXPECT_EQ(printed.size() - printed.find("HTTP/1.1 200"), 1'048'575 + std::strlen("\n"));
}

TEST_F(RawHttp, ABrokenLineOrAMissingServerIsAConnectionError) {
  constexpr char kError[] = "connection error!\n";
  EXPECT_EQ(Printed([&] { client_.getData("127.0.0.1", "/", "a\r\nInjected: 1"); }), kError);
  EXPECT_EQ(Printed([&] { client_.postData("127.0.0.1", "/\nInjected", ""); }), kError);
  EXPECT_EQ(Printed([&] { client_.postData("", "/", ""); }), kError);
  EXPECT_TRUE(server_.Order("requests").empty());

  g_port_for_80 = "0";
  EXPECT_EQ(Printed([&] { client_.getData("127.0.0.1", "/", ""); }), kError);
}

}  // namespace
