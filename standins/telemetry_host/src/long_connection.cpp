/*
 * Sends one HTTP POST with libcurl and blocks until the answer is complete or the transfer fails.
 * Each call has its own handle and header list, both released on every return path.
 */
#include "long_connection.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>

namespace standin {
namespace {

constexpr long kTimeoutSeconds = 60;

// Called once for each piece that arrives, so it appends. Returning anything other than the number
// of bytes given would make curl abort the transfer.
size_t Collect(char* data, size_t, size_t count, void* answer) {
  static_cast<LinkAnswer*>(answer)->body.append(data, count);
  return count;
}

}  // namespace

LinkAnswer Exchange(const std::string& url, const std::map<std::string, std::string>& headers,
                    std::string_view body) {
  // An empty "Expect:" stops curl from announcing large bodies and waiting for a go-ahead. As the
  // list's head it also lets the later appends leave `lines` unchanged.
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> lines(
      curl_slist_append(nullptr, "Expect:"), &curl_slist_free_all);
  for (const auto& [name, value] : headers) curl_slist_append(lines.get(), (name + ": " + value).c_str());

  LinkAnswer answer{};
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (const char* authorities = std::getenv("SSL_CERT_FILE"); authorities && *authorities) {
    curl_easy_setopt(curl.get(), CURLOPT_CAINFO, authorities);
    // Clears the default directory, so that the named file alone decides which authorities count.
    curl_easy_setopt(curl.get(), CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  // Keeps curl's timeouts from using signals, which do not suit a process with several threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, kTimeoutSeconds);
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, lines.get());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  // Curl keeps the pointer without copying. The size set above is needed because a string_view
  // need not end in a zero.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
  if (const CURLcode result = curl_easy_perform(curl.get())) return {0, curl_easy_strerror(result)};

  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  answer.status = static_cast<int>(status);
  return answer;
}

}  // namespace standin
