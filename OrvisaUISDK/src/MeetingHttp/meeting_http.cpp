#include "MeetingHttp/meeting_http.h"

#include <strings.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <utility>

#include "Utils/json_values.h"

namespace {

constexpr char creatMeetingUrl[] = "/nimbrameeting/api/meeting/create";
constexpr char joinMeetingByCodeUrl[] = "/nimbrameeting/api/meeting/checkMeetingCode";
constexpr char getMeetingByUUIDUrl[] = "/nimbrameeting/api/meeting/getByMeetingUUID";

// Settings of the deployment. Without an address a request fails before anything is sent.
QString sApiUrl() { return qEnvironmentVariable("ORVISA_API_URL"); }
QString PreCallerUid() { return qEnvironmentVariable("ORVISA_CALLER_UID"); }

struct my_greater {
  bool operator()(const QByteArray& a, const QByteArray& b) const { return ::strcasecmp(a, b) < 0; }
};

QByteArray EncodedItem(const QByteArray& key, const QByteArray& value) {
  return key.toPercentEncoding() + '=' + value.toPercentEncoding();
}

QByteArray FormText(QByteArray text) { return text.replace(' ', "").replace('\n', "").replace("%0A", ""); }

QByteArray TrackValue(const nlohmann::json& value) {
  if (value.is_string()) return QByteArray::fromStdString(value.get<std::string>());
  if (value.is_object()) return QByteArray::fromStdString(json_values::Dump(value)).replace(' ', "");
  return {};
}

QUrlQuery CallerQuery(std::initializer_list<std::pair<const char*, QString>> items) {
  QUrlQuery query;
  query.addQueryItem("callerUid", PreCallerUid());
  // QUrlQuery takes its input as encoded, and would read the "%41" in a name as "A".
  for (const auto& [key, value] : items) query.addQueryItem(key, QUrl::toPercentEncoding(value));
  return query;
}

}  // namespace

QPointer<MeetingHttp> MeetingHttp::instance_;
QList<QPointer<MeetingHttp>> MeetingHttp::retired_;

MeetingHttp* MeetingHttp::GetInstance() {
  QCoreApplication* const application = QCoreApplication::instance();
  if (!application || application->thread() != QThread::currentThread()) return nullptr;
  if (!instance_) {
    instance_ = new MeetingHttp;
    qAddPostRoutine(&MeetingHttp::DestroyInstance);
  }
  return instance_;
}

void MeetingHttp::DestroyInstance() {
  delete instance_;
  for (const QPointer<MeetingHttp>& client : std::exchange(retired_, {})) delete client;
}

void MeetingHttp::RetireInstance() {
  if (!instance_) return;
  retired_.removeAll(nullptr);
  retired_ << instance_;
  std::exchange(instance_, nullptr)->retire(kLastRecordsBound);
}

void MeetingHttp::FinishRetired() {
  retired_.removeAll(nullptr);
  if (retired_.isEmpty()) return;
  QEventLoop loop;
  const auto quit_when_done = [&loop] {
    retired_.removeAll(nullptr);
    if (retired_.isEmpty()) loop.quit();
  };
  for (const QPointer<MeetingHttp>& client : retired_)
    connect(client, &QObject::destroyed, &loop, quit_when_done, Qt::QueuedConnection);
  // Each client ends itself by the bound; this one stands behind them.
  QTimer::singleShot(kLastRecordsBound, &loop, &QEventLoop::quit);
  loop.exec();
}

void MeetingHttp::SendLogMsgToRlx(const QString& trackUrl, const QString& recordText) {
  const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
  QByteArrayList items{EncodedItem("time", now.toUtf8()), EncodedItem("APIVersion", "0.6.0")};
  if (const auto record = json_values::Parse(recordText.toStdString()); record.is_object()) {
    for (const auto& [key, value] : record.items())
      items << EncodedItem(QByteArray::fromStdString(key), TrackValue(value));
  }
  QUrl url(trackUrl);
  url.setQuery(items.join('&'));
  httpGet(QNetworkRequest(url), nullptr, this, nullptr);
}

void MeetingHttp::httpPostRequestFunction(const QString& path, const QUrlQuery& query, QObject* receiver,
                                          const char* finishedSlot) {
  std::map<QByteArray, QByteArray, my_greater> sorted;
  for (const auto& item : query.queryItems(QUrl::FullyDecoded))
    sorted[item.first.toUtf8()] = item.second.toUtf8();
  QByteArrayList items;
  for (const auto& [key, value] : sorted) items << EncodedItem(FormText(key), FormText(value));

  QNetworkRequest request(sApiUrl().isEmpty() ? QUrl() : QUrl(sApiUrl() + path));
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
  httpPost(request, items.join('&'), nullptr, receiver, finishedSlot);
}

void MeetingHttp::CreatMeeting(const QString& userId, const QString& userName, const QString& meetingName,
                               const QString& memo, bool masterEnableFlag, QString meetingMode,
                               QObject* receiver, const char* finishedSlot) {
  QUrlQuery query = CallerQuery({{"userId", userId},
                                 {"userName", userName},
                                 {"meetingName", meetingName},
                                 {"memo", memo},
                                 {"masterEnableFlag", masterEnableFlag ? "true" : "false"}});
  if (!meetingMode.isEmpty()) query.addQueryItem("meetingMode", QUrl::toPercentEncoding(meetingMode));
  httpPostRequestFunction(creatMeetingUrl, query, receiver, finishedSlot);
}

void MeetingHttp::JoinMeetingByCode(const QString& userId, const QString& meetingCode, QObject* receiver,
                                    const char* finishedSlot) {
  httpPostRequestFunction(joinMeetingByCodeUrl,
                          CallerQuery({{"userId", userId}, {"meetingCode", meetingCode}}), receiver,
                          finishedSlot);
}

void MeetingHttp::getMeetingByUUID(const QString& meetingUUID, QObject* receiver, const char* finishedSlot) {
  httpPostRequestFunction(getMeetingByUUIDUrl, CallerQuery({{"meetingUUID", meetingUUID}}), receiver,
                          finishedSlot);
}
