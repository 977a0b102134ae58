#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <chrono>
#include <map>

#include "OrvisaUISDK/export.h"

class QNetworkAccessManager;
class QNetworkReply;
class QSslError;

/// An asynchronous HTTP client that reports to methods of a receiver, given by name:
///
///     finished(int code, const QByteArray& data, void* userData)
///     progress(qint64 received, qint64 total)
///     aborted(void* userData)
///
/// `code` and `data` are 0 and the body, or Qt's error and its text. A request that receives nothing
/// for its transfer time-out ends with QNetworkReply::TimeoutError; one cancelled by abort() with
/// QNetworkReply::OperationCanceledError.
///
/// Requests may be made on any thread and are carried out on the client's own. Success is reported
/// there at once; errors and progress are queued to the receiver's thread. Servers are verified
/// against the system's authorities, or against SSL_CERT_FILE when that is set.
class OVUISDK_API HttpBase : public QObject {
  Q_OBJECT

 public:
  explicit HttpBase(QObject* parent = nullptr);
  ~HttpBase() override;

  /// Every pointer may be null.
  void httpGet(const QNetworkRequest& request, const char* tag, QObject* receiver, const char* finishedSlot,
               void* userData = nullptr, const char* progressSlot = nullptr);
  void httpPost(const QNetworkRequest& request, const QByteArray& body, const char* tag, QObject* receiver,
                const char* finishedSlot, void* userData = nullptr);
  /// Cancels the running requests that carry the tag, then calls `notifySlot`.
  void abort(const char* tag, QObject* receiver, const char* notifySlot, void* userData);
  /// For the requests that set none with QNetworkRequest::setTransferTimeout(); 30 s until then.
  void setTransferTimeout(std::chrono::milliseconds timeout);
  /// On the client's thread, in place of deleting it: the requests that report to nobody go on, the
  /// others end without a report, and the client deletes itself once they have all ended, or after
  /// `bound`, which cancels what is left.
  void retire(std::chrono::milliseconds bound);

 private:
  struct CallBackSlot {
    QPointer<QObject> receiver;
    QByteArray finishedSlot;
    QByteArray progressSlot;
    QByteArray tag;
    void* userData = nullptr;
    bool isPost = false;
    QByteArray body;
    int redirects = 0;
    bool cancelled = false;

    void Finish(int code, const QByteArray& data) const;
  };

  void chooseAuthorities(QNetworkRequest& request);
  void httpRequest(QNetworkRequest request, const CallBackSlot& call);
  void httpAbort(const QByteArray& tag, QObject* receiver, const QByteArray& notifySlot, void* userData);
  void replyFinished(QNetworkReply* reply);
  void report(QNetworkReply* reply, const CallBackSlot& call);
  void followRedirect(const QNetworkRequest& previous, const QUrl& target, CallBackSlot call);
  void onProgress(QNetworkReply* reply, qint64 received, qint64 total);
  void onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);

  QNetworkAccessManager* const manager_;
  std::map<QNetworkReply*, CallBackSlot> calls_;
  QString authorities_file_;
  QList<QSslCertificate> authorities_;
  bool retired_ = false;
};
