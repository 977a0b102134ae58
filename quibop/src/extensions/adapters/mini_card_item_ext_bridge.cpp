#include "extensions/adapters/mini_card_item_ext_bridge.h"

#include "base/logging.h"
#include "qnextension/manager/manager_facade.h"

namespace {

void Trace(const char* operation) { BASE_LOG(INFO) << "MiniCardItemExtBridge - > " << operation << "()"; }

}  // namespace

HRESULT MiniCardItemExtBridge::QueryInterface(const IID& iid, void** out) {
  if (looking_for_target_ && iid == by::__uuid_s<IMiniCardItem>::iid) return E_NOINTERFACE;
  return MiniCardItemBase::QueryInterface(iid, out);
}

std::string MiniCardItemExtBridge::GetId() {
  Trace("GetId");
  return extension_ ? extension_->GetId() : MiniCardItemBase::GetId();
}

MiniCardItemPluginInfo MiniCardItemExtBridge::GetItemInfo() {
  Trace("GetItemInfo");
  return extension_ ? extension_->GetItemInfo() : MiniCardItemBase::GetItemInfo();
}

void MiniCardItemExtBridge::SetOpenType(const std::string& open_type) {
  Trace("SetOpenType");
  extension_ ? extension_->SetOpenType(open_type) : MiniCardItemBase::SetOpenType(open_type);
}

void MiniCardItemExtBridge::SetOpenUrl(const std::string& open_url) {
  Trace("SetOpenUrl");
  extension_ ? extension_->SetOpenUrl(open_url) : MiniCardItemBase::SetOpenUrl(open_url);
}

void MiniCardItemExtBridge::SetI18nName(const std::map<std::string, std::string>& names) {
  Trace("SetI18nName");
  extension_ ? extension_->SetI18nName(names) : MiniCardItemBase::SetI18nName(names);
}

void MiniCardItemExtBridge::SetIndex(int64_t index) {
  Trace("SetIndex");
  extension_ ? extension_->SetIndex(index) : MiniCardItemBase::SetIndex(index);
}

void MiniCardItemExtBridge::SetVisible(const std::string& visible) {
  extension_ ? extension_->SetVisible(visible) : MiniCardItemBase::SetVisible(visible);
}

HRESULT MiniCardItemExtBridge::Initialization() {
  if (looking_for_target_) return S_OK;
  MiniCardItemBase::Initialization();
  if (!extension_) {
    looking_for_target_ = true;
    extension_ = GetExtension();
    looking_for_target_ = false;
  }
  return S_OK;
}

by::com_ptr<IMiniCardItem> MiniCardItemExtBridge::GetExtension() {
  const std::string id = Payload("extensionId");
  by::com_ptr<by::IBaseUnknown> object;
  if (id.empty() || !qnextension::QNExtensionManager::GetInstance()->GetExtensionById(id, object.out()))
    return {};

  by::com_ptr<IMiniCardItem> item;
  item.attach(by::com_ptr<IMiniCardItemExtension>(object.get()).detach());
  return item ? std::move(item) : by::com_ptr<IMiniCardItem>(object.get());
}
