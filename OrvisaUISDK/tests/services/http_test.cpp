/*
 * Checks what the HTTP clients send and report, against a scripted local server, a server that
 * never answers and two whose certificates must be refused. A request takes a receiver and the
 * name of a slot; Receiver keeps the reported code and body, and Take runs the event loop until
 * they are there. Answers are scripted on server_ before the request goes out, and Requests tells
 * what arrived. The last two tests also use DataExService, which reports to no slot, so its effect
 * is read from the server.
 */
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <functional>
#include <thread>

#include "MeetingHttp/data_ex_service.h"
#include "MeetingHttp/meeting_http.h"
#include "services/web_fixture.h"

namespace {

using nlohmann::json;

// The client is given slot names as text and needs the meta-object to find them, hence Q_OBJECT
// and the include of the moc file at the end.
class Receiver : public QObject {
  Q_OBJECT

 public:
  /// Waits for the next report.
  std::pair<int, std::string> Take() {
    EXPECT_TRUE(test_support::ProcessEventsUntil([&] { return result_.has_value(); }));
    // Emptying result_ makes the next Take wait for a new report. When the wait runs out the code
    // is -1, which cannot be mistaken for the 0 of success.
    return std::exchange(result_, {}).value_or(std::pair(-1, ""));
  }

  int aborts = 0;

 public slots:
  void Finished(int code, const QByteArray& data, void* /*userData*/) {
    // A second report before Take replaces the first.
    result_ = {code, data.toStdString()};
  }
  void Aborted(void* /*userData*/) { ++aborts; }

 private:
  std::optional<std::pair<int, std::string>> result_;
};

/// Takes every connection and answers nothing.
class SilentServer {
 public:
  SilentServer() {
    // No port is given, so the system picks a free one, which Url reads back.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      // One signal may stand for several waiting connections, so the queue is emptied.
      while (QTcpSocket* const socket = server_.nextPendingConnection()) {
        ++accepted_;
        QObject::connect(socket, &QTcpSocket::disconnected, [this] { ++closed_; });
      }
    });
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
  }
  int accepted() const { return accepted_; }
  // Zero means that the clients have let go of all their connections.
  int open() const { return accepted_ - closed_; }

 private:
  QTcpServer server_;
  int accepted_ = 0;
  int closed_ = 0;
};

class Http : public WebFixture {
 protected:
  std::pair<int, std::string> Get(const std::string& url) {
    http_.httpGet(QNetworkRequest(QUrl(url.c_str())), nullptr, &receiver_, "Finished");
    return receiver_.Take();
  }

  void Redirect(const std::string& path, const std::string& target, int times = 1) {
    server_.Order("script",
                  {{"path", path}, {"status", 302}, {"headers", {{"Location", target}}}, {"times", times}});
  }

  MeetingHttp http_;
  Receiver receiver_;
};

TEST_F(Http, AMeetingNameCannotAddFormItems) {
  const test_support::ScopedEnv url("ORVISA_API_URL", Url(server_, ""));
  const test_support::ScopedEnv caller("ORVISA_CALLER_UID", "1234567890123456");
  Redirect("/nimbrameeting/api/meeting/create", "/moved");
  server_.Order("script", {{"path", "/moved"}, {"body", "made"}});

  // The calling thread ends at once and the slot name is overwritten with question marks, so the
  // client must keep its own copy of the name and deliver the answer without that thread.
  std::thread([&] {
    std::string slot = "Finished";
    http_.CreatMeeting("u1", "Ada Lee", "a&userId=2+%41", "two\nlines", true, "", &receiver_, slot.c_str());
    slot.assign(slot.size(), '?');
  }).join();

  EXPECT_EQ(receiver_.Take(), std::pair(0, std::string("made")));
  // The request and its redirected follower must both be a POST with the full body, although many
  // clients turn a POST into a GET on a 302.
  for (const json& request : Requests(2)) {
    EXPECT_EQ(request["method"], "POST");
    // The characters & = + % are escaped, so "%41" becomes "%2541" and is not read as "A". The
    // line break in the memo and the space in the user name are dropped.
    EXPECT_EQ(request["body"],
              "callerUid=1234567890123456&masterEnableFlag=true&meetingName=a%26userId%3D2%2B%2541&memo="
              "twolines&userId=u1&"
              "userName=AdaLee");
  }
}

TEST_F(Http, FailuresReachTheSlot) {
  http_.getMeetingByUUID("without-an-address", &receiver_, "Finished");
  // The -1 of a Take that ran out would pass here, but Take then fails by its own expectation.
  EXPECT_NE(receiver_.Take().first, 0);

  // The path leads back to itself, with more answers scripted than the client will follow: the
  // first request and ten redirects make the 11 expected below.
  Redirect("/loop", "/loop", 100);
  EXPECT_EQ(Get(Url(server_, "/loop")).first, QNetworkReply::TooManyRedirectsError);
  EXPECT_EQ(Requests(11).size(), 11u);

  // Both targets leave HTTPS, one for plain HTTP and one for a local file.
  for (const std::string& target :
       {"http://127.0.0.1:" + server_.facts()["plain_port"].dump(), std::string("file:///etc/passwd")}) {
    Redirect("/away", target);
    EXPECT_EQ(Get(Url(server_, "/away")).first, QNetworkReply::InsecureRedirectError) << target;
  }

  server_.Order("script", {{"path", "/gone"}, {"status", 404}});
  EXPECT_EQ(Get(Url(server_, "/gone")).first, QNetworkReply::ContentNotFoundError);
}

TEST_F(Http, AbortingCancelsOnlyTheTaggedRequest) {
  Receiver other;
  const QNetworkRequest request(QUrl(Url(server_, "/").c_str()));
  http_.httpGet(request, "mine", &receiver_, "Finished");
  http_.httpGet(request, "other", &other, "Finished");
  // This receiver is destroyed at the end of the statement, before an answer can be delivered, and
  // the client has to cope with that.
  http_.httpGet(request, nullptr, std::make_unique<Receiver>().get(), "Finished");
  http_.abort("mine", &receiver_, "Aborted", nullptr);

  // No events have been processed since abort, so the Aborted slot must have run inside that call.
  EXPECT_EQ(receiver_.aborts, 1);
  EXPECT_EQ(receiver_.Take().first, QNetworkReply::OperationCanceledError);
  EXPECT_EQ(other.Take().first, 0);
}

TEST_F(Http, RequestsToASilentServerEndWhenTheyTimeOutOrAreCancelled) {
  using namespace std::chrono_literals;
  SilentServer silent;
  const test_support::ScopedEnv url("ORVISA_API_URL", silent.Url(""));

  http_.httpGet(QNetworkRequest(QUrl(silent.Url("/").c_str())), "waiting", &receiver_, "Finished");
  // Makes sure the abort meets a request that is already connected, not one still waiting to
  // start.
  ASSERT_TRUE(test_support::ProcessEventsUntil([&] { return silent.accepted() == 1; }));
  http_.abort("waiting", &receiver_, "Aborted", nullptr);
  EXPECT_EQ(receiver_.Take().first, QNetworkReply::OperationCanceledError);
  EXPECT_EQ(receiver_.aborts, 1);

  // The meeting calls make their requests themselves, so only the client's time-out reaches them.
  QNetworkRequest short_wait(QUrl(silent.Url("/").c_str()));
  short_wait.setTransferTimeout(100);
  MeetingHttp impatient;
  impatient.setTransferTimeout(100ms);
  const std::function<void(QObject*)> requests[] = {
      [&](QObject* to) { http_.httpGet(short_wait, nullptr, to, "Finished"); },
      [&](QObject* to) { http_.httpGet(short_wait, "tagged", to, "Finished"); },
      [&](QObject* to) { http_.httpPost(short_wait, "a=1", nullptr, to, "Finished"); },
      [&](QObject* to) { impatient.getMeetingByUUID("m1", to, "Finished"); },
      [&](QObject* to) { impatient.CreatMeeting("u1", "Ada", "Review", "", true, "", to, "Finished"); },
      [&](QObject* to) { impatient.JoinMeetingByCode("u1", "123456", to, "Finished"); },
  };
  // The requests keep plain pointers to the receivers; unique_ptr keeps those addresses steady
  // while the vector grows.
  std::vector<std::unique_ptr<Receiver>> receivers;
  // All requests start before the first Take, so their waits of 100 ms overlap.
  for (const auto& request : requests) request(receivers.emplace_back(std::make_unique<Receiver>()).get());
  for (auto& receiver : receivers)
    EXPECT_EQ(receiver->Take(),
              std::pair(int{QNetworkReply::TimeoutError}, std::string("Operation timed out")));

  // This call has no slot, so its end shows only as one more connection accepted and none left
  // open.
  const int before = silent.accepted();
  impatient.SendLogMsgToRlx(silent.Url("/track?").c_str(), R"({"value": "joined"})");
  EXPECT_TRUE(
      test_support::ProcessEventsUntil([&] { return silent.accepted() > before && silent.open() == 0; }));
}

TEST_F(Http, AServerOfAnotherAuthorityOrNameIsToldNothing) {
  test_support::LocalServer stranger("web");
  // This certificate comes from the authority trusted below but names another host; the stranger's
  // authority is not trusted. The two are thus refused for different reasons.
  test_support::LocalServer misnamed("web", {"--certificate-for", "elsewhere.invalid"});
  const test_support::ScopedEnv trust("SSL_CERT_FILE", misnamed.ca_file());
  for (auto* server : {&stranger, &misnamed}) {
    std::string url = Url(*server, "/track?");
    EXPECT_EQ(Get(url).first, QNetworkReply::SslHandshakeFailedError);
    DataExService::SendLogToRLX(url, {{"value", "secret"}});
    EXPECT_EQ(server->Order("requests"), json::array());
  }
}

TEST_F(Http, TheBlockingSenderKeepsQuotesOnlyInNestedRecords) {
  // Unusable addresses, and the array further down, must neither throw nor send anything; the
  // single request counted at the end shows it.
  for (std::string bad : {"", "https://[", "no url"}) DataExService::SendLogToRLX(bad, json::object());
  std::string url = Url(server_, "/track?");
  DataExService::SendLogToRLX(url, json::array());
  DataExService::SendLogToRLX(
      url, R"({"value": "a&b", "count": 5, "stages": {"k": "v"}, "other": {"k": "v"}})"_json);

  const json requests = Requests(1);
  ASSERT_EQ(requests.size(), 1u);
  // The number arrives as text. "stages" stays readable JSON, while "other" loses its quotes.
  EXPECT_EQ(requests[0]["query"],
            R"({"value": "a&b", "count": "5", "stages": "{\"k\":\"v\"}", "other": "{k:v}"})"_json);
}

}  // namespace

#include "http_test.moc"
