#pragma once

#include <QList>
#include <QString>
#include <chrono>

#include "MeetingHttp/http_base.h"
#include "OrvisaUISDK/export.h"

class QUrlQuery;

/// The client of the meeting service's REST interface and of the cloud log store.
class OVUISDK_API MeetingHttp : public HttpBase {
  Q_OBJECT

 public:
  /// The process's client, made on first use. It lives on the application's thread, until
  /// DestroyInstance() or the application's end. Null on other threads and without an application.
  static MeetingHttp* GetInstance();
  /// For the application's thread. Pending requests end without a report, also those of retired clients.
  static void DestroyInstance();
  /// For the application's thread, when the UI quits: the monitoring records that the client is sending
  /// go on for `kLastRecordsBound` at most, and the next GetInstance() makes a new client.
  static void RetireInstance();
  /// For the application's thread, outside any event handler: runs the thread's events until the
  /// retired clients have ended, which takes `kLastRecordsBound` at most.
  static void FinishRetired();

  /// Long enough for a log store that answers; short enough that one that never does holds no quit up.
  static constexpr std::chrono::milliseconds kLastRecordsBound{2000};

  using HttpBase::HttpBase;

  /// Sends the members of the JSON object `recordText` as the query of one GET.
  void SendLogMsgToRlx(const QString& trackUrl, const QString& recordText);

  /// Posts the items as a form, sorted by key and without their blanks and line feeds.
  void httpPostRequestFunction(const QString& path, const QUrlQuery& query, QObject* receiver,
                               const char* finishedSlot);
  void CreatMeeting(const QString& userId, const QString& userName, const QString& meetingName,
                    const QString& memo, bool masterEnableFlag, QString meetingMode, QObject* receiver,
                    const char* finishedSlot);
  void JoinMeetingByCode(const QString& userId, const QString& meetingCode, QObject* receiver,
                         const char* finishedSlot);
  void getMeetingByUUID(const QString& meetingUUID, QObject* receiver, const char* finishedSlot);

 private:
  static QPointer<MeetingHttp> instance_;
  static QList<QPointer<MeetingHttp>> retired_;
};
