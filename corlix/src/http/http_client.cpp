#include "http/http_client.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "base/strings.h"
#include "client/leaky_instance.h"
#include "client/log_stream.h"

namespace Biz {
namespace {

constexpr long kUploadBufferBytes = 512 << 10;

std::string WithoutLineBreaks(std::string text) {
  const auto breaks_line = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
  text.erase(std::remove_if(text.begin(), text.end(), breaks_line), text.end());
  return text;
}

std::string QuotedFormValue(const std::string& text) {
  return '"' +
         base::ReplaceAll(base::ReplaceAll(base::ReplaceAll(text, "\"", "%22"), "\r", "%0D"), "\n", "%0A") +
         '"';
}

/// A body that is sent from where its pieces lie, so that a chunk is never copied.
struct UploadState {
  std::array<std::string_view, 3> pieces;
  size_t offset = 0;
};

size_t read_cb(char* buffer, size_t size, size_t count, void* state) {
  auto& upload = *static_cast<UploadState*>(state);
  size_t position = upload.offset;
  for (const std::string_view piece : upload.pieces) {
    if (position < piece.size()) {
      const size_t copied = piece.copy(buffer, size * count, position);
      upload.offset += copied;
      return copied;
    }
    position -= piece.size();
  }
  return 0;
}

size_t write_cb(char* data, size_t size, size_t count, void* body) {
  try {
    static_cast<std::string*>(body)->append(data, size * count);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return size * count;
}

int AbortAtExit(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return ExitGuard::ProcessIsExiting();
}

class Transfer {
 public:
  Transfer(HttpConnection& connection, const HttpRequest& request, HttpResponse& response)
      : handle_(connection.handle()), response_(response) {
    Set(CURLOPT_VERBOSE, request.verbose ? 1L : 0L);
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_NOPROGRESS, 0L);
    Set(CURLOPT_XFERINFOFUNCTION, &AbortAtExit);
    Set(CURLOPT_SSL_VERIFYPEER, 1L);
    Set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* authorities = std::getenv("SSL_CERT_FILE"); authorities && *authorities) {
      Set(CURLOPT_CAINFO, authorities);
      Set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    Set(CURLOPT_FOLLOWLOCATION, 0L);
    Set(CURLOPT_WRITEFUNCTION, &write_cb);
    Set(CURLOPT_WRITEDATA, &response.body);
    Set(CURLOPT_CONNECTTIMEOUT, long{request.connectTimeout});
    Set(CURLOPT_TIMEOUT, long{request.timeout});
    Set(CURLOPT_URL, request.url.c_str());
    UseHostsProxy();
    if (!request.cookie.empty()) Set(CURLOPT_COOKIE, WithoutLineBreaks(request.cookie).c_str());
    for (const std::string& line : request.header.Get()) AddHeader(line);
    // Or libcurl waits up to a second for leave to send each large body.
    AddHeader("Expect:");
  }

  ~Transfer() {
    if (handle_) curl_easy_reset(handle_);
  }

  template <typename Value>
  void Set(CURLoption option, Value value) {
    if (result_ == CURLE_OK) result_ = curl_easy_setopt(handle_, option, value);
  }

  void AddHeader(const std::string& line) {
    const std::string clean = WithoutLineBreaks(line);
    if (clean.empty()) return;
    curl_slist* const list = curl_slist_append(headers_.get(), clean.c_str());
    if (!list) result_ = CURLE_OUT_OF_MEMORY;
    if (!headers_) headers_.reset(list);
  }

  int Perform() {
    Set(CURLOPT_HTTPHEADER, headers_.get());
    if (result_ == CURLE_OK) result_ = curl_easy_perform(handle_);
    long status = 0;
    if (result_ == CURLE_OK) curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200 && status <= 299) {
      response_.code = static_cast<int>(status);
      return 0;
    }
    response_.code = result_;
    // During the exit the host's log may be gone.
    if (!ExitGuard::ProcessIsExiting())
      ErrorLine() << "curl_easy_perform failed: " << curl_easy_strerror(result_);
    return -1;
  }

 private:
  void UseHostsProxy() {
    vobiz::PXProxyInfo proxy;
    AppContextHostProxy::GetInstance()->GetProxyInfo(proxy);
    const std::string& address = proxy.alternativeAddress.empty() ? proxy.address : proxy.alternativeAddress;
    // An empty proxy keeps libcurl from taking one out of the environment.
    if (proxy.type.empty() || address.empty() || proxy.port.empty()) return Set(CURLOPT_PROXY, "");
    Set(CURLOPT_PROXYTYPE, long{proxy.type == "socks5" ? CURLPROXY_SOCKS5 : CURLPROXY_HTTP});
    Set(CURLOPT_PROXY, (address + ':' + proxy.port).c_str());
    Set(CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    Set(CURLOPT_PROXYUSERPWD, (proxy.user + ':' + proxy.password).c_str());
  }

  CURL* const handle_;
  HttpResponse& response_;
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers_{nullptr, &curl_slist_free_all};
  /// The first failure; a transfer whose options were not all taken is not started.
  CURLcode result_ = handle_ ? CURLE_OK : CURLE_FAILED_INIT;
};

}  // namespace

HttpConnection::HttpConnection()
    : handle_(guard_.admitted() ? curl_easy_init() : nullptr, &curl_easy_cleanup) {}

HttpClient* HttpClient::GetInstance() { return LeakyInstance<HttpClient>(); }

HttpClient::HttpClient() {
  // Takes effect only where nothing in the process has used OpenSSL yet; the guard is for the other case.
  OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
  if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) ErrorLine() << "curl global init failed.";
  ExitGuard::Install();
}

int HttpClient::CurlRequest(const HttpRequest& request, HttpResponse& response) {
  HttpConnection connection;
  Transfer transfer(connection, request, response);
  if (request.method != HttpRequest::kPost) return transfer.Perform();
  const std::string body = request.postData.empty() ? request.body.GetJsonStr() : request.postData;
  transfer.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  transfer.Set(CURLOPT_POSTFIELDS, body.data());
  return transfer.Perform();
}

int HttpClient::CurlPostFile(const FileRequest& request, HttpResponse& response, HttpConnection& connection) {
  // The upload service wants this content type whatever the file holds.
  const std::string head = "--" + request.boundary +
                           "\r\nContent-Disposition: form-data; name=" + QuotedFormValue(request.fieldName) +
                           "; filename=" + QuotedFormValue(request.fileName) +
                           "\r\nContent-Type: application/x-zip-compressed\r\n\r\n";
  const std::string tail = "\r\n--" + request.boundary + "--\r\n";
  UploadState upload{{head, std::string_view(request.fileData, request.fileDataSize), tail}};

  Transfer transfer(connection, request, response);
  transfer.AddHeader("Content-Type: multipart/form-data; boundary=" + request.boundary);
  transfer.Set(CURLOPT_POST, 1L);
  transfer.Set(CURLOPT_POSTFIELDSIZE_LARGE,
               static_cast<curl_off_t>(head.size() + request.fileDataSize + tail.size()));
  transfer.Set(CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferBytes);
  // No seek function: with one, libcurl would post a chunk again when a kept connection drops before the
  // answer.
  transfer.Set(CURLOPT_READFUNCTION, &read_cb);
  transfer.Set(CURLOPT_READDATA, &upload);
  return transfer.Perform();
}

}  // namespace Biz
