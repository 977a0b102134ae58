#include "extensions/adapters/idp_login_ext_bridge.h"

#include <memory>

#include "base/strings.h"
#include "base_ext/url/url_parser.h"
#include "qnextension/component/json_reading.h"

namespace {

using base_ext::UrlParser;

constexpr char kRedirectKey[] = "/oauth2/authCallback.htm";
constexpr char kSourceKey[] = "/saml2/sso.htm";

enum class Values { kAsTheyStand, kDecoded };

// Splits before decoding, and at the first "=": values may hold both marks. An empty or broken value is
// dropped.
std::map<std::string, std::string> ReadPairs(const std::string& text, Values values) {
  std::map<std::string, std::string> pairs;
  for (const std::string& piece : base::SplitString(text, "&")) {
    const std::string_view pair = base::TrimWhitespace(piece);
    const size_t equals = pair.find('=');
    if (equals == std::string::npos) continue;
    std::string key(pair.substr(0, equals));
    std::string value(pair.substr(equals + 1));
    if (values == Values::kDecoded) {
      key = UrlParser::urlDecode(std::move(key), true);
      value = UrlParser::urlDecode(std::move(value), true);
    }
    if (!value.empty()) pairs[key] = std::move(value);
  }
  return pairs;
}

std::vector<std::string> ReadList(const std::string& text) {
  const qnextension::Json array = qnextension::ParseJson(text);
  std::vector<std::string> list;
  for (const auto& element : qnextension::Elements(array)) list.push_back(qnextension::Text(element));
  return list;
}

}  // namespace

HRESULT IDPLoginExtBridge::Initialization() {
  payloadsInfo_ = {Payload("icon"),
                   Payload("title"),
                   Payload("subTitle"),
                   Payload("loginBtnTitle"),
                   Payload("idp"),
                   Payload("verifyData"),
                   ReadList(Payload("whiteList")),
                   ReadList(Payload("cookieDomain"))};
  return S_OK;
}

HRESULT IDPLoginExtBridge::SetCallback(IIDPLoginCallback* callback) {
  callback_ = callback;
  return S_OK;
}

HRESULT IDPLoginExtBridge::SetPageUrl(std::string url) {
  page_url_ = std::move(url);
  return S_OK;
}

std::string IDPLoginExtBridge::GetPageUrl() {
  if (page_url_.empty()) page_url_ = "/idp/idpRedirect.do?IDP_ENTITY_ID=" + payloadsInfo_.idp;
  return page_url_;
}

std::string IDPLoginExtBridge::GetIconPath() {
  const std::string folder = GetResourcesPath();
  const std::string& icon = payloadsInfo_.icon;
  const bool needs_separator =
      !folder.empty() && !icon.empty() && folder.back() != '/' && icon.front() != '/';
  return folder + (needs_separator ? "/" : "") + icon;
}

HRESULT IDPLoginExtBridge::OnBeforeBrowser(std::string url) {
  const std::unique_ptr<UrlParser> parsed(UrlParser::parseUrl(std::move(url)));
  if (parsed->path != kRedirectKey) return E_FAIL;
  print_log(base::StringPrintf("[on_before_browser] match successful, redirect_key=%s", kRedirectKey));

  auto query = ReadPairs(parsed->query, Values::kAsTheyStand);
  if (!query.count("code") || !query.count("state")) {
    print_log("[on_before_browser] get data failed!");
    return E_FAIL;
  }
  if (callback_) callback_->OnIdpResult(query["code"], query["state"]);
  return S_OK;
}

HRESULT IDPLoginExtBridge::OnBeforeResourceLoad(std::string url, std::string data) {
  const std::unique_ptr<UrlParser> parsed(UrlParser::parseUrl(std::move(url)));
  if (parsed->path != kSourceKey) return S_OK;
  print_log(base::StringPrintf("[on_before_resource_load] match successful, source_key=%s", kSourceKey));

  auto form = ReadPairs(data, Values::kDecoded);
  if (!form.count("SAMLResponse") || !form.count("RelayState")) {
    print_log("[get_post_data] get data failed!");
  } else if (callback_) {
    callback_->OnSamlResult(form["SAMLResponse"], form["RelayState"], {}, {});
  }
  return S_OK;
}

void IDPLoginExtBridge::print_log(const std::string& text) {
  if (callback_) callback_->OnLog(IDP_LOGIN_LEVEL_INFO, text);
}
