#pragma once

#include "qnextension/component/qn_extension.h"
#include "quibop/navigator_item.h"

class NavigatorItemExtBridge final : public qnextension::ExtensionComponent<INavigatorItem> {
 public:
  std::string GetId() override { return item_info_.appId_; }
  bool IsEditable() override { return item_info_.editable_ == "true"; }
  std::string GetTabPosition() override;
  NavigatorItemInfo GetItemInfo() override { return item_info_; }
  void SetUrl(const std::string& url) override { item_info_.openUrl_ = url; }
  void SetIcon(const std::string& icon) override { item_info_.iconUri_ = icon; }
  void SetI18nName(const std::map<std::string, std::string>& mapName) override {
    item_info_.i18nName_ = mapName;
  }
  void SetDefaultName(const std::string& name) override { item_info_.defaultName_ = name; }
  void SetOrder(int64_t order) override { item_info_.order_ = order; }

  HRESULT Initialization() override;

 private:
  NavigatorItemInfo item_info_;
};
