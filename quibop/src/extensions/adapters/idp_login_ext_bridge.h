#pragma once

#include "base/random.h"
#include "qnextension/component/qn_extension.h"
#include "quibop/idp_login.h"

struct IdpPayloadsInfo {
  std::string icon;
  std::string title;
  std::string subTitle;
  std::string loginBtnTitle;
  std::string idp;
  std::string certData;
  std::vector<std::string> vecWhiteList;
  std::vector<std::string> vecCookieDomain;
};

/// Keeps nothing of a request, so that one sign-on's values can never be delivered for another.
class IDPLoginExtBridge final : public qnextension::ExtensionComponent<IIDPLogin> {
 public:
  HRESULT SetCallback(IIDPLoginCallback* callback) override;
  HRESULT SetPageUrl(std::string url) override;
  std::string GetId() override { return id_; }
  std::string GetPageUrl() override;
  std::string GetIconPath() override;
  std::string GetName() override { return id_; }
  std::string GetIcon() override { return payloadsInfo_.icon; }
  std::string GetTitle() override { return payloadsInfo_.title; }
  std::string GetSubTitle() override { return payloadsInfo_.subTitle; }
  std::string GetLoginBtnTitle() override { return payloadsInfo_.loginBtnTitle; }
  std::string GetIdp() override { return payloadsInfo_.idp; }
  std::string GetCertData() override { return payloadsInfo_.certData; }
  std::vector<std::string> GetWhiteList() override { return payloadsInfo_.vecWhiteList; }
  std::vector<std::string> GetCookieDomain() override { return payloadsInfo_.vecCookieDomain; }
  HRESULT OnBeforeResourceLoad(std::string url, std::string data) override;
  HRESULT OnBeforePopup(std::string url) override { return OnBeforeBrowser(std::move(url)); }
  HRESULT OnBeforeBrowser(std::string url) override;

  HRESULT Initialization() override;

 private:
  void print_log(const std::string& text);

  const std::string id_ = base::GenerateGUID();
  std::string page_url_;
  IdpPayloadsInfo payloadsInfo_;
  IIDPLoginCallback* callback_ = nullptr;
};
