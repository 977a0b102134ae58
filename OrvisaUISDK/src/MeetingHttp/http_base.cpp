#include "MeetingHttp/http_base.h"

#include <glog/logging.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "MeetingHttp/object_thread.h"

namespace {

constexpr int kMostRedirects = 10;
constexpr std::chrono::milliseconds kTransferTimeout{30000};

}  // namespace

void HttpBase::CallBackSlot::Finish(int code, const QByteArray& data) const {
  if (!receiver || finishedSlot.isEmpty()) return;
  QMetaObject::invokeMethod(receiver, finishedSlot, code == 0 ? Qt::DirectConnection : Qt::QueuedConnection,
                            Q_ARG(int, code), Q_ARG(QByteArray, data), Q_ARG(void*, userData));
}

HttpBase::HttpBase(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {
  manager_->setTransferTimeout(static_cast<int>(kTransferTimeout.count()));
  connect(manager_, &QNetworkAccessManager::finished, this, &HttpBase::replyFinished);
  connect(manager_, &QNetworkAccessManager::sslErrors, this, &HttpBase::onSslErrors);
}

HttpBase::~HttpBase() {
  // The pending replies end with the manager and must find nobody to report to.
  manager_->disconnect(this);
  calls_.clear();
  delete manager_;
}

void HttpBase::httpGet(const QNetworkRequest& request, const char* tag, QObject* receiver,
                       const char* finishedSlot, void* userData, const char* progressSlot) {
  const CallBackSlot call{receiver, finishedSlot, progressSlot, tag, userData, false, {}};
  RunOnThreadOf(this, [this, request, call] { httpRequest(request, call); });
}

void HttpBase::httpPost(const QNetworkRequest& request, const QByteArray& body, const char* tag,
                        QObject* receiver, const char* finishedSlot, void* userData) {
  const CallBackSlot call{receiver, finishedSlot, {}, tag, userData, true, body};
  RunOnThreadOf(this, [this, request, call] { httpRequest(request, call); });
}

void HttpBase::abort(const char* tag, QObject* receiver, const char* notifySlot, void* userData) {
  if (!tag) return;
  RunOnThreadOf(this,
                [this, tag = QByteArray(tag), receiver = QPointer<QObject>(receiver),
                 slot = QByteArray(notifySlot), userData] { httpAbort(tag, receiver, slot, userData); });
}

void HttpBase::setTransferTimeout(std::chrono::milliseconds timeout) {
  // Qt takes 0 for no time-out at all.
  const auto milliseconds = static_cast<int>(
      std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 1, std::numeric_limits<int>::max()));
  RunOnThreadOf(this, [this, milliseconds] { manager_->setTransferTimeout(milliseconds); });
}

void HttpBase::retire(std::chrono::milliseconds bound) {
  retired_ = true;
  std::vector<QNetworkReply*> awaited;
  for (auto entry = calls_.begin(); entry != calls_.end();) {
    const CallBackSlot& call = entry->second;
    if (call.receiver && !call.finishedSlot.isEmpty()) {
      awaited.push_back(entry->first);
      entry = calls_.erase(entry);
    } else {
      ++entry;
    }
  }
  for (QNetworkReply* const reply : awaited) reply->abort();
  if (calls_.empty()) return deleteLater();
  QTimer::singleShot(bound, this, &QObject::deleteLater);
}

// Qt does not read SSL_CERT_FILE by itself. A full bundle takes too long to parse for every request.
void HttpBase::chooseAuthorities(QNetworkRequest& request) {
  const QString file = qEnvironmentVariable("SSL_CERT_FILE");
  if (file.isEmpty() || request.url().scheme() != "https") return;
  if (std::exchange(authorities_file_, file) != file || authorities_.isEmpty())
    authorities_ = QSslCertificate::fromPath(file);
  QSslConfiguration tls = request.sslConfiguration();
  tls.setCaCertificates(authorities_);
  request.setSslConfiguration(tls);
}

void HttpBase::httpRequest(QNetworkRequest request, const CallBackSlot& call) {
  chooseAuthorities(request);
  QNetworkReply* const reply = call.isPost ? manager_->post(request, call.body) : manager_->get(request);
  calls_[reply] = call;
  if (call.progressSlot.isEmpty()) return;
  connect(reply, &QNetworkReply::downloadProgress, this,
          [this, reply](qint64 received, qint64 total) { onProgress(reply, received, total); });
}

void HttpBase::httpAbort(const QByteArray& tag, QObject* receiver, const QByteArray& notifySlot,
                         void* userData) {
  // Aborting finishes a reply at once, which takes it out of the table.
  std::vector<QNetworkReply*> tagged;
  for (const auto& [reply, call] : calls_) {
    if (!call.tag.isNull() && call.tag == tag) tagged.push_back(reply);
  }
  for (QNetworkReply* const reply : tagged) {
    calls_[reply].cancelled = true;
    reply->abort();
  }
  if (receiver && !notifySlot.isEmpty())
    QMetaObject::invokeMethod(receiver, notifySlot, Q_ARG(void*, userData));
}

void HttpBase::replyFinished(QNetworkReply* reply) {
  reply->deleteLater();
  const auto entry = calls_.extract(reply);
  if (entry) report(reply, entry.mapped());
  if (retired_ && calls_.empty()) deleteLater();
}

void HttpBase::report(QNetworkReply* reply, const CallBackSlot& call) {
  if (!call.receiver || call.finishedSlot.isEmpty()) return;

  // Qt ends a transfer that timed out as if it had been cancelled.
  if (reply->error() == QNetworkReply::OperationCanceledError && !call.cancelled)
    return call.Finish(QNetworkReply::TimeoutError, "Operation timed out");
  if (reply->error() != QNetworkReply::NoError)
    return call.Finish(reply->error(), reply->errorString().toUtf8());
  const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
  if (!target.isEmpty()) return followRedirect(reply->request(), reply->url().resolved(target), call);
  call.Finish(0, reply->readAll());
}

void HttpBase::followRedirect(const QNetworkRequest& previous, const QUrl& target, CallBackSlot call) {
  if (++call.redirects > kMostRedirects)
    return call.Finish(QNetworkReply::TooManyRedirectsError, "Too many redirects");
  const bool stays_plain = target.scheme() == "http" && previous.url().scheme() == "http";
  if (target.scheme() != "https" && !stays_plain) {
    return call.Finish(QNetworkReply::InsecureRedirectError, "Insecure redirect");
  }
  QNetworkRequest next(target);
  next.setTransferTimeout(previous.transferTimeout());
  httpRequest(next, call);
}

void HttpBase::onProgress(QNetworkReply* reply, qint64 received, qint64 total) {
  const auto found = calls_.find(reply);
  if (found == calls_.end() || !found->second.receiver) return;
  QMetaObject::invokeMethod(found->second.receiver, found->second.progressSlot, Qt::QueuedConnection,
                            Q_ARG(qint64, received), Q_ARG(qint64, total));
}

void HttpBase::onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors) {
  for (const QSslError& error : errors) {
    LOG(WARNING) << "certificate of " << reply->url().host().toStdString()
                 << " refused: " << error.errorString().toStdString();
  }
}
