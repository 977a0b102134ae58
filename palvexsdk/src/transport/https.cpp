#include "transport/https.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::chrono::seconds kConnectTimeout(10);
constexpr std::chrono::seconds kRequestTimeout(30);
constexpr int64_t kFailed = -1;
// The server's answers are a few KiB; a larger one is refused before it fills the memory.
constexpr size_t kLargestAnswerBytes = size_t{16} << 20;

using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Anything short of the full count makes libcurl end the transfer with an error.
size_t KeepBoundedAnswer(char* data, size_t size, size_t count, void* answer) {
  auto& text = *static_cast<std::string*>(answer);
  if (count > (kLargestAnswerBytes - text.size()) / std::max<size_t>(size, 1)) return 0;
  return process_data(data, size, count, answer);
}

// Null when a value would break out of its line.
HeaderList MakeHeaderList(const HeaderPairs& headers) {
  HeaderList list(nullptr, curl_slist_free_all);
  for (const auto& [name, value] : headers) {
    if (value.find_first_of({'\r', '\n', '\0'}) != std::string::npos) return {nullptr, curl_slist_free_all};
    curl_slist* const head = curl_slist_append(list.get(), (name + ":" + value).c_str());
    if (!head) return {nullptr, curl_slist_free_all};
    if (!list) list.reset(head);
  }
  return list;
}

int64_t Exchange(const std::string& url, int port, const HeaderPairs& headers, const std::string* body,
                 std::string& answer) {
  answer.clear();
  const HeaderList header_list = MakeHeaderList(headers);
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
  CURL* const curl = handle.get();
  if (!curl || !header_list || curl_easy_setopt(curl, CURLOPT_PORT, long{port}) != CURLE_OK) return kFailed;

  std::string received;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, header_list.get());
  if (body) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBoundedAnswer);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t{kLargestAnswerBytes});
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long{kConnectTimeout.count()});
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long{kRequestTimeout.count()});
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (const char* trusted = std::getenv("SSL_CERT_FILE"); trusted && *trusted) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, trusted);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  }
  if (curl_easy_perform(curl) != CURLE_OK) return kFailed;

  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  answer = std::move(received);
  return status;
}

}  // namespace

int64_t https_post(const std::string& url, int port, const std::string& data, std::string& answer) {
  return Exchange(url, port, headerPairs_Post(), &data, answer);
}

int64_t https_get(const std::string& url, int port, const HeaderPairs& headers, std::string& answer) {
  return Exchange(url, port, headers, nullptr, answer);
}
