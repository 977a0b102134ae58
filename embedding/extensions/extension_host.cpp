// Prints the navigator item that the extensions beside the executable offer. The framework's log lines go to
// standard error; the component model prints lines of its own to standard output.
#include <iostream>
#include <string>

#include "quibop/extension_manager.h"
#include "quibop/navigator_item.h"

class Logger final : public qnextension::IQNExtensionLogger {
 public:
  void Log(int /*level*/, std::string text) override { std::cerr << text << '\n'; }
};

int main() {
  static Logger logger;
  static qnextension::QNExtensionManagerImpl manager;  // both last as long as the process
  manager.RegisterLogger(&logger);
  by::com_ptr<IExtensionContext> context;
  by::CreateInstance(DllGetClassObject, CLSID_ExtensionContext, by::__uuid_s<IExtensionContext>::iid,
                     context.out());
  context->SetExtensionManager(&manager);  // from here on the logger hears the framework
  manager.SetFoundationVersion("1.0");
  manager.SetLibFileVerifyEnable(true);  // each shipped manifest gives its library's MD5
  if (!manager.Load()) return 1;

  by::com_ptr<INavigatorItem> item;
  if (!manager.GetExtension("host_navigator_item", item.out())) return 1;
  std::cout << item->GetId() << '\n';
  for (const auto& [language, name] : item->GetItemInfo().i18nName_)
    std::cout << language << ' ' << name << '\n';
}
