#pragma once

#include "qnextension/component/qn_extension.h"
#include "quibop/mini_card_item.h"

/// A card item that answers from its own payloads; the plug-in and the adapter both start from it.
class MiniCardItemBase : public qnextension::ExtensionComponent<IMiniCardItem> {
 public:
  std::string GetId() override { return item_info_.id_; }
  MiniCardItemPluginInfo GetItemInfo() override { return item_info_; }
  void SetOpenType(const std::string& open_type) override { item_info_.openType_ = open_type; }
  void SetOpenUrl(const std::string& open_url) override { item_info_.openUrl_ = open_url; }
  void SetI18nName(const std::map<std::string, std::string>& names) override { item_info_.i18nName_ = names; }
  void SetIndex(int64_t index) override { item_info_.index_ = index; }
  void SetVisible(const std::string& visible) override { item_info_.visiable_ = visible; }

  /// Leaves `loadType_` empty.
  HRESULT Initialization() override;

 protected:
  MiniCardItemPluginInfo item_info_;
};
