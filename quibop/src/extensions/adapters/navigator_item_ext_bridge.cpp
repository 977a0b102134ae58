#include "extensions/adapters/navigator_item_ext_bridge.h"

#include "base/strings.h"
#include "qnextension/component/json_reading.h"

std::string NavigatorItemExtBridge::GetTabPosition() {
  const auto found = item_info_.ext_.find("tabPosition");
  return found == item_info_.ext_.end() ? "Top" : found->second;
}

HRESULT NavigatorItemExtBridge::Initialization() {
  item_info_ = {};
  base::StringToInt64(Payload("order"), &item_info_.order_);
  item_info_.seatType_ = Payload("seatType");
  item_info_.ext_ = qnextension::getMapFromJson(Payload("ext"));
  item_info_.i18nName_ = qnextension::getMapFromJson(Payload("i18nName"));
  item_info_.i18nTitle_ = qnextension::getMapFromJson(Payload("i18nTitle"));
  item_info_.editable_ = Payload("editable");
  item_info_.iconUri_ = Payload("iconUri");
  item_info_.selectedIconUri_ = Payload("selectedIconUri");
  item_info_.appId_ = Payload("appId");
  item_info_.appType_ = Payload("appType");
  item_info_.visibility_ = Payload("visibility");
  item_info_.openUrl_ = Payload("openUrl");
  return S_OK;
}
