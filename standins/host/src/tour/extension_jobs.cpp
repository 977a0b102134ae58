/*
 * Reads what the loaded extensions offer at three points of the host: the navigator, the mini card
 * and the chat tool bar. Each job asks ExtensionOf for an interface at a named point, which starts
 * the manager if need be and throws when nothing is registered there.
 */
#include "quibop/chat_tool_btn.h"
#include "quibop/extension_manager.h"
#include "quibop/mini_card_item.h"
#include "quibop/navigator_item.h"
#include "tour/jobs.h"

namespace host {
namespace {

/// Reads "extensions/" beside the executable. The manager has to last as long as the process.
qnextension::IQNExtensionManager* StartManager() {
  static qnextension::QNExtensionManagerImpl manager;
  by::com_ptr<IExtensionContext> context;
  by::CreateInstance(DllGetClassObject, CLSID_ExtensionContext, by::__uuid_s<IExtensionContext>::iid,
                     context.out());
  Require(static_cast<bool>(context), "the bridge has no context class");
  context->SetExtensionManager(&manager);
  manager.SetFoundationVersion("1.0");
  Require(manager.Load(), "the extensions did not load");
  return &manager;
}

template <class Interface>
by::com_ptr<Interface> ExtensionOf(const std::string& point) {
  // Each Interface has its own copy of this static, so StartManager runs once per interface type,
  // every time on the same manager object. When it throws, the static stays unset and the next
  // call tries again.
  static qnextension::IQNExtensionManager* const manager = StartManager();
  by::com_ptr<Interface> extension;
  Require(manager->GetExtension(point, extension.out()), "nothing extends " + point);
  return extension;
}

}  // namespace

Json LoadExtensions(const Job& /*job*/) {
  const auto item = ExtensionOf<INavigatorItem>("host_navigator_item");
  return {{"id", item->GetId()}, {"names", item->GetItemInfo().i18nName_}};
}

Json ReadCardItem(const Job& /*job*/) {
  const MiniCardItemPluginInfo item = ExtensionOf<IMiniCardItem>("card_item")->GetItemInfo();
  return {{"names", item.i18nName_}, {"url", item.openUrl_}};
}

Json ReadChatButton(const Job& /*job*/) {
  const auto button = ExtensionOf<IChatToolBtn>("chat_tool_button");
  std::vector<std::string> conversations;
  button->GetConversionType(&conversations);
  return {{"title", button->GetTitle()}, {"conversations", conversations}};
}

}  // namespace host
