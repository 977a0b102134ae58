#pragma once

#include <atomic>

#include "extensions/shared/mini_card_item_base.h"

/// Forwards to the card item that its payload "extensionId" names; without one it serves its own record.
class MiniCardItemExtBridge final : public MiniCardItemBase {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override;

  std::string GetId() override;
  MiniCardItemPluginInfo GetItemInfo() override;
  void SetOpenType(const std::string& open_type) override;
  void SetOpenUrl(const std::string& open_url) override;
  void SetI18nName(const std::map<std::string, std::string>& names) override;
  void SetIndex(int64_t index) override;
  void SetVisible(const std::string& visible) override;

  HRESULT Initialization() override;

 private:
  by::com_ptr<IMiniCardItem> GetExtension();

  by::com_ptr<IMiniCardItem> extension_;
  // As a singleton, this very object can come back under another extension ID while it looks for its target.
  std::atomic<bool> looking_for_target_ = false;
};
