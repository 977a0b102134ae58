#include "extensions/shared/mini_card_item_base.h"

#include "qnextension/component/json_reading.h"

HRESULT MiniCardItemBase::Initialization() {
  item_info_ = {};
  item_info_.id_ = Payload("id");
  item_info_.btnPosition_ = Payload("btnPosition");
  item_info_.i18nName_ = qnextension::getMapFromJson(Payload("i18nName"));
  item_info_.openType_ = Payload("openType");
  item_info_.openUrl_ = Payload("openUrl");
  item_info_.visiable_ = Payload("visiable");
  return S_OK;
}
