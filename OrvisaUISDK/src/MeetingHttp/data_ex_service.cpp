#include "MeetingHttp/data_ex_service.h"

#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/NullStream.h>
#include <Poco/StreamCopier.h>
#include <Poco/URI.h>
#include <glog/logging.h>

#include <cstdlib>

#include "Utils/json_values.h"
#include "base/strings.h"

namespace {

using Poco::Net::Context;

constexpr long kKeepAliveSeconds = 2;

Context::Ptr MakeTlsContext() {
  Context::Params params;
  if (const char* const authorities = std::getenv("SSL_CERT_FILE")) params.caLocation = authorities;
  params.loadDefaultCAs = params.caLocation.empty();
  // The relaxed mode would not check the name of a server on this machine.
  params.verificationMode = Context::VERIFY_STRICT;
  params.verificationDepth = 9;
  params.cipherList = "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH";
  return new Context(Context::CLIENT_USE, params);
}

void HTTPSGetRequest(const Poco::URI& uri) {
  static const Context::Ptr context = MakeTlsContext();
  Poco::Net::HTTPSClientSession session(uri.getHost(), uri.getPort(), context);
  session.setKeepAliveTimeout(Poco::Timespan(kKeepAliveSeconds, 0));
  const std::string target = uri.getPathAndQuery();
  Poco::Net::HTTPRequest request("GET", target.empty() ? "/" : target, Poco::Net::HTTPMessage::HTTP_1_1);
  session.sendRequest(request);
  Poco::Net::HTTPResponse response;
  Poco::NullOutputStream discarded;
  Poco::StreamCopier::copyStream(session.receiveResponse(response), discarded);
}

}  // namespace

void DataExService::SendLogToRLX(std::string& url, nlohmann::json record) {
  try {
    Poco::URI uri(url);
    if (uri.getHost().empty()) throw std::invalid_argument("the URL names no host");
    if (!record.is_object()) throw std::invalid_argument("the record is not an object");
    for (const auto& [key, value] : record.items()) {
      const bool nested = key == "mediaStatus" || key == "stages";
      const std::string text = json_values::Dump(value);
      uri.addQueryParameter(key, nested ? text : base::ReplaceAll(text, "\"", ""));
    }
    HTTPSGetRequest(uri);
  } catch (const std::exception& error) {
    LOG(ERROR) << "http get error: " << error.what();
  }
}
