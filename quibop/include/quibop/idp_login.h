#pragma once

#include <string>
#include <vector>

#include "quibop/component.h"

#pragma GCC visibility push(default)

enum IdpLoginLogLevel {
  IDP_LOGIN_LEVEL_DEBUG = 0,
  IDP_LOGIN_LEVEL_INFO = 1,
  IDP_LOGIN_LEVEL_WARNING = 2,
  IDP_LOGIN_LEVEL_ERROR = 3,
  IDP_LOGIN_LEVEL_FATAL = 4,
};

/// Called from inside the navigation reports of `IIDPLogin`.
class IIDPLoginCallback {
 public:
  /// As they stand in the query, still percent-encoded.
  virtual void OnIdpResult(std::string code, std::string state) = 0;
  /// Decoded. The last two are always empty.
  virtual void OnSamlResult(std::string response, std::string relayState, std::string sig,
                            std::string signature) = 0;
  virtual void OnLog(IdpLoginLogLevel level, const std::string& text) = 0;
};

/// Sign-on through an identity provider's page in the host's browser.
///
/// It matches on the path alone and only extracts values: the host checks origin, state and assertion.
class IIDPLogin : public by::IBaseUnknown {
 public:
  /// Not owned; may be null.
  virtual HRESULT SetCallback(IIDPLoginCallback* callback) = 0;
  virtual HRESULT SetPageUrl(std::string url) = 0;
  virtual std::string GetId() = 0;
  virtual std::string GetPageUrl() = 0;
  virtual std::string GetIconPath() = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetIcon() = 0;
  virtual std::string GetTitle() = 0;
  virtual std::string GetSubTitle() = 0;
  virtual std::string GetLoginBtnTitle() = 0;
  virtual std::string GetIdp() = 0;
  virtual std::string GetCertData() = 0;
  virtual std::vector<std::string> GetWhiteList() = 0;
  virtual std::vector<std::string> GetCookieDomain() = 0;
  /// Takes a SAML answer from a post to "/saml2/sso.htm". Always `S_OK`.
  virtual HRESULT OnBeforeResourceLoad(std::string url, std::string data) = 0;
  /// Both take an OAuth2 answer from a redirect to "/oauth2/authCallback.htm"; `E_FAIL` when it holds none.
  virtual HRESULT OnBeforePopup(std::string url) = 0;
  virtual HRESULT OnBeforeBrowser(std::string url) = 0;
};

BY_DEFINE_IID(IIDPLogin, "{B6D7EF84-1FFE-4558-8372-641AD4D0BF0A}");
inline constexpr CLSID CLSID_IDPLoginExtBridge = S2GUIDA("{FBFFF0DE-08AB-47D1-BF37-9A0803226369}");

#pragma GCC visibility pop
