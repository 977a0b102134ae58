#pragma once

#include <map>
#include <string>

#include "quibop/component.h"

#pragma GCC visibility push(default)

/// Each member but `defaultName_` is the payload of its name; the maps come from JSON object texts.
struct NavigatorItemInfo {
  int64_t order_ = 0;
  std::string seatType_;
  std::map<std::string, std::string> ext_;
  std::map<std::string, std::string> i18nName_;
  std::map<std::string, std::string> i18nTitle_;
  std::string editable_;
  std::string iconUri_;
  std::string selectedIconUri_;
  std::string appId_;
  std::string appType_;
  std::string visibility_;
  std::string openUrl_;
  std::string defaultName_;
};

/// An item of the host's navigation bar.
class INavigatorItem : public by::IBaseUnknown {
 public:
  virtual std::string GetId() = 0;
  virtual bool IsEditable() = 0;
  /// "tabPosition" of `ext_`, or "Top".
  virtual std::string GetTabPosition() = 0;
  virtual NavigatorItemInfo GetItemInfo() = 0;
  virtual void SetUrl(const std::string& url) = 0;
  virtual void SetIcon(const std::string& icon) = 0;
  virtual void SetI18nName(const std::map<std::string, std::string>& mapName) = 0;
  virtual void SetDefaultName(const std::string& name) = 0;
  virtual void SetOrder(int64_t order) = 0;
};

BY_DEFINE_IID(INavigatorItem, "{1A08D307-6CC7-4647-B718-B62C3477CAAC}");
inline constexpr CLSID CLSID_NavigatorItemExtBridge = S2GUIDA("{585D793E-8446-414B-923C-D3A4CC005DCA}");

#pragma GCC visibility pop
