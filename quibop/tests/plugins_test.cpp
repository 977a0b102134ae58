#include <dlfcn.h>
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "quibop/base_extension.h"
#include "quibop/chat_tool_btn.h"
#include "quibop/idp_login.h"
#include "quibop/mini_card_item.h"
#include "testing/paths.h"

namespace {

using testing::ElementsAre;
using Payloads = std::map<std::string, std::string>;

DefineDllGetClassObject EntryOf(const char* plugin) {
  void* const library = ::dlopen(test_support::BinPath(plugin).c_str(), RTLD_NOW);
  return reinterpret_cast<DefineDllGetClassObject>(::dlsym(library, "DllGetClassObject"));
}

template <typename Interface>
by::com_ptr<Interface> Create(const char* plugin, const CLSID& clsid, Payloads payloads = {}) {
  by::com_ptr<qnextension::IBaseExtension> extension;
  by::CreateInstance(EntryOf(plugin), clsid, by::__uuid_s<qnextension::IBaseExtension>::iid, extension.out());
  extension->SetPayloads(payloads);
  extension->SetResourcesPath("/res/");
  extension->Initialization();
  return by::com_ptr<Interface>(extension.get());
}

TEST(Guid, HasTheLayoutThatHostsExpect) {
  static_assert(sizeof(GUID) == 24);
  EXPECT_EQ(S2GUIDA("{e50226d4-EE3F-4a64-b53e-50114f0c99c7}"),
            (GUID{0xe50226d4, 0xee3f, 0x4a64, {0xb5, 0x3e, 0x50, 0x11, 0x4f, 0x0c, 0x99, 0xc7}}));
  EXPECT_EQ(S2GUIDA("{e50226d4-EE3F-ZZZZ-b53e-50114f0c99c7}"), (GUID{0xe50226d4, 0xee3f}));
  EXPECT_EQ(S2GUIDA("{e50226d4-EE3F-4a64-b53e-50114f0c99c}"), GUID_NULL);
}

TEST(Plugins, EachListsItsOwnClassesInOneProcess) {
  const std::pair<const char*, std::vector<std::string>> modules[] = {
      {"extbridge.so",
       {"ExtensionContext.1", "MiniCardItemExtBridge.1", "IDPLoginExtBridge.1", "NavigatorItemExtBridge.1"}},
      {"minicard.so", {"MiniCardItemExtension.1"}},
      {"quibop_chatmenu.so", {"ChatToolBtnExtension.1"}}};
  for (const auto& [plugin, expected] : modules) {
    by::com_ptr<by::IComObjectFrameworkClassFactory> factory;
    ASSERT_EQ(EntryOf(plugin)(CLSID_MDClassFactory, by::__uuid_s<by::IClassFactory__>::iid, factory.out()),
              S_OK);
    std::vector<std::string> listed;
    for (LONG i = 0; i < factory->GetCount(); ++i)
      listed.push_back(factory->ProgIDFromCLSID(factory->GetAt(i)));
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(factory->GetAt(-1), GUID_NULL);
    EXPECT_EQ(factory->GetAt(factory->GetCount()), GUID_NULL);

    void* out = &listed;
    EXPECT_EQ(EntryOf(plugin)(GUID_NULL, by::__uuid_s<by::IClassFactory__>::iid, &out), 0x80070057);
    EXPECT_EQ(factory->CreateInstance(nullptr, by::__uuid_s<IChatToolBtn>::iid, &out), 0x80004002);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, factory.get(), by::__uuid_s<by::IBaseUnknown>::iid, &out),
              0x80070057);
  }
}

TEST(Plugins, OfManyThreadsExactlyOneMakesTheLastRelease) {
  constexpr int kThreads = 4;
  std::vector<IMiniCardItem*> items;
  for (int i = 0; i < 2000; ++i) {
    items.push_back(Create<IMiniCardItem>("minicard.so", CLSID_MiniCardItemExtension).detach());
    for (int extra = 1; extra < kThreads; ++extra) items.back()->AddRef();
  }
  std::atomic<size_t> freed = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      for (IMiniCardItem* item : items) freed += item->Release() == 0;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(freed, items.size());
}

TEST(MiniCard, KeepsOnlyTextNamesAndStartsAfreshAtInitialization) {
  const auto item =
      Create<IMiniCardItem>("minicard.so", CLSID_MiniCardItemExtension,
                            {{"openUrl", "u"}, {"i18nName", R"({"en":"A","n":1,"e":"","":"x"})"}});
  EXPECT_EQ(item->GetItemInfo().i18nName_, (Payloads{{"en", "A"}}));
  item->SetIndex(5);
  item->SetOpenUrl("changed");
  by::com_ptr<qnextension::IBaseExtension>(item.get())->Initialization();
  EXPECT_EQ(item->GetItemInfo().index_, 0);
  EXPECT_EQ(item->GetItemInfo().openUrl_, "u");
}

TEST(ChatToolButton, TheIconNeverLeavesTheResourcesFolder) {
  constexpr char kDefault[] = "res://iconfont?key=e8b6";
  const std::pair<const char*, const char*> icons[] = {{"图标/a.png", "/res/图标/a.png"},
                                                       {"res://iconfont?key=1", "res://iconfont?key=1"},
                                                       {"", kDefault},
                                                       {"/etc/passwd", kDefault},
                                                       {"a/../../b", kDefault},
                                                       {"../res://iconfont", kDefault}};
  for (const auto& [icon, expected] : icons) {
    EXPECT_EQ(
        Create<IChatToolBtn>("quibop_chatmenu.so", CLSID_ChatToolBtnExtension, {{"icon", icon}})->GetIcon(),
        expected);
  }
}

struct SignOnRecorder final : IIDPLoginCallback {
  void OnIdpResult(std::string code, std::string state) override {
    results.push_back("oauth " + code + "|" + state);
  }
  void OnSamlResult(std::string response, std::string relay, std::string, std::string) override {
    results.push_back("saml " + response + "|" + relay);
  }
  void OnLog(IdpLoginLogLevel, const std::string& text) override {
    if (text.find("failed") != std::string::npos) results.push_back(text);
  }

  std::vector<std::string> results;
};

TEST(SignOn, DeliversExactlyTheValuesOfEachRequest) {
  const auto sign_on = Create<IIDPLogin>("extbridge.so", CLSID_IDPLoginExtBridge);
  SignOnRecorder host;
  sign_on->SetCallback(&host);
  const std::string redirect = "https://idp.localhost:8443/oauth2/authCallback.htm";
  const std::string post = "https://idp.localhost/saml2/sso.htm";

  EXPECT_EQ(sign_on->OnBeforePopup(redirect + "?code=a%20b&state=abc==#top"), S_OK);
  EXPECT_EQ(sign_on->OnBeforeBrowser(redirect + "/?code=1&state=2"), E_FAIL);
  EXPECT_EQ(sign_on->OnBeforeBrowser(redirect + "?x=code=y&state=2"), E_FAIL);
  sign_on->OnBeforeResourceLoad(post, "RelayState=a%26b+c&junk=%zz&SAMLResponse=PD%2Bx%3D=");
  sign_on->OnBeforeResourceLoad(post, "RelayState=a&SAMLResponse=%4");
  EXPECT_EQ(sign_on->OnBeforeBrowser(redirect), E_FAIL);

  EXPECT_THAT(host.results,
              ElementsAre("oauth a%20b|abc==", "[on_before_browser] get data failed!", "saml PD+x==|a&b c",
                          "[get_post_data] get data failed!", "[on_before_browser] get data failed!"));
}

}  // namespace
