#include "extensions/shared/mini_card_item_base.h"
#include "qnextension/component/class_factory.h"

class MiniCardItemExtension final : public MiniCardItemBase {
 public:
  HRESULT Initialization() override {
    MiniCardItemBase::Initialization();
    item_info_.loadType_ = Payload("loadType");
    return S_OK;
  }
};

BY_CLASS_TABLE(BY_CLASS(CLSID_MiniCardItemExtension, MiniCardItemExtension));
