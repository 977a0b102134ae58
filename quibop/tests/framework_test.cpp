#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>

#include <filesystem>
#include <future>
#include <thread>

#include "base/scoped_fd.h"
#include "base/strings.h"
#include "installation.h"
#include "quibop/chat_tool_btn.h"
#include "quibop/extension_service.h"
#include "quibop/idp_login.h"
#include "quibop/mini_card_item.h"
#include "quibop/navigator_item.h"
#include "testing/child_process.h"
#include "testing/paths.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using namespace qnextension;

constexpr char kCardIid[] = "{F36B5681-AD28-4599-B8EE-296EBD5AFA8C}";
constexpr char kCardClass[] = "{7CB4C8DC-242A-4EFB-AE31-96B16E6CBF90}";
constexpr char kAdapterClass[] = "{83DF1153-BAED-492B-9BCE-C70383499EE7}";

json Card(const std::string& id, const char* clsid, bool singleton = false, const std::string& target = "") {
  return {{"id", id},
          {"clsid", clsid},
          {"isSingleton", singleton},
          {"payloads", {{"id", id}, {"extensionId", target}}}};
}

std::string TestLibrary(const char* name) {
  std::string library;
  base::ReadFileToString(base::FilePath(test_support::TestBinPath(name)), &library);
  return library;
}

json CheckedEntry(const std::string& main_entry, const std::string& library) {
  return {{"mainEntry", main_entry},
          {"libFileMD5", test_support::RunCommand({"md5sum"}, library).output.substr(0, 32)}};
}

// The object's first word points into its class's table of functions, inside the library that made it.
std::string LibraryOf(const void* object) {
  Dl_info where{};
  if (::dladdr(*static_cast<void* const*>(object), &where) == 0 || !where.dli_fname) return {};
  return where.dli_fname;
}

TEST_F(Installation, TheSampleGivesEveryKindOfExtension) {
  if (!Enter()) return;
  ASSERT_TRUE(manager_.Load());

  const auto item = OfPoint<INavigatorItem>("host_navigator_item");
  ASSERT_TRUE(item) << log_;
  EXPECT_EQ(item->GetId() + item->GetTabPosition() + item->GetItemInfo().i18nName_["zh_CN"],
            "formsBottom表单");
  EXPECT_EQ(item->GetItemInfo().order_, 3);
  EXPECT_TRUE(item->IsEditable());

  const auto sign_on = OfPoint<IIDPLogin>("host_sign_on");
  EXPECT_EQ(sign_on->GetPageUrl(), "/idp/idpRedirect.do?IDP_ENTITY_ID=staff");
  EXPECT_EQ(sign_on->GetIconPath(), folder_.value() + "/extensions/portal/resources/staff.png");
  EXPECT_THAT(sign_on->GetWhiteList(), ElementsAre("idp.localhost"));

  const auto card = OfPoint<IMiniCardItem>("host_card_item");
  card->SetIndex(5);
  EXPECT_EQ(card->GetItemInfo().index_, 5);
  EXPECT_EQ(card->GetItemInfo().loadType_, "h5") << "only the real plug-in reads this payload";

  const auto button = OfPoint<IChatToolBtn>("chat_tool_button");
  std::vector<std::string> kinds;
  button->GetConversionType(&kinds);
  EXPECT_THAT(kinds, ElementsAre("groupChat"));
  EXPECT_EQ(button.get(), ById<IChatToolBtn>("chat-poll").get()) << "a manifest's extensions are singletons";
  EXPECT_THAT(log_, HasSubstr("[QNExtension] extension manager impl - initialze extension context failed\n"));

  ASSERT_TRUE(manager_.Unload());
  EXPECT_FALSE(OfPoint<IChatToolBtn>("chat_tool_button"));
  EXPECT_EQ(card->GetId(), "directory");
}

TEST_F(Installation, AnEncryptedConfigurationOpensOnlyWithItsKey) {
  if (!Enter()) return;
  const std::string plain = Read("extensions/config.json").dump();
  ASSERT_TRUE(manager_.SetSecKey(std::string(32, 'w')));
  EXPECT_FALSE(manager_.Load());
  EXPECT_THAT(log_, HasSubstr("becuase of base64 decode encrypted configs failed"));

  Write("extensions/config.json",
        test_support::RunCommand({"openssl", "enc", "-aes-256-ecb", "-a", "-A", "-K", std::string(64, '3')},
                                 plain)
            .output);
  EXPECT_FALSE(manager_.Load());
  ASSERT_TRUE(manager_.SetSecKey(std::string(32, '3')));
  EXPECT_FALSE(manager_.SetSecKey("short"));
  ASSERT_TRUE(manager_.Load()) << log_;

  QNExtensionService& catalogue = *QNExtensionService::GetInstance();
  bool enabled = false;
  EXPECT_TRUE(catalogue.IsModuleEnabled(kModuleCodeCloudConference, enabled) && enabled);
  EXPECT_TRUE(catalogue.IsModuleEnabled(kModuleCodeMail, enabled) && !enabled);
  EXPECT_TRUE(catalogue.IsFeatueEnabled(kFeatureCodeIMSecurityChat, enabled) && enabled);
  EXPECT_TRUE(catalogue.IsFeatueEnabled(kFeatureCodeIMLinkCard, enabled) && !enabled);
  EXPECT_FALSE(catalogue.IsFeatueEnabled(kFeatureCodeIMBigGroup, enabled));
  EXPECT_EQ(catalogue.GetH5ExtensionAccessKey(catalogue.GetH5ExtensionBundleId("forms.localhost")),
            "sample-access-key");
  Extension* record = nullptr;
  ASSERT_TRUE(catalogue.GetExtensionInfoByID("chat-poll", &record));
  EXPECT_EQ(record->GetSetttingMap().url_, "https://forms.localhost/settings");
}

TEST_F(Installation, BrokenFilesCostOnlyWhatTheyDescribe) {
  if (!Enter()) return;
  AddArtifact("too_new", {{"foundationVersion", "1.0.1"}, {"mainEntry", "../../minicard.so"}}, kCardIid,
              json::array({Card("future", kCardClass)}));
  AddArtifact("untidy", {{"foundationVersion", "soon"}, {"mainEntry", "../../minicard.so"}}, kCardIid,
              json::array({7, {{"id", 7}}, {{"id", "no class"}, {"payloads", 1}}, Card("good", kCardClass)}));
  Write("extensions/portal/manifest.json", std::string(100'000, '['));
  Write("extbridge_mapping.json", "{\"card_item\": ");
  ASSERT_TRUE(manager_.Load());

  EXPECT_FALSE(ById<IMiniCardItem>("future"));
  EXPECT_FALSE(OfPoint<IMiniCardItem>("host_card_item"));
  EXPECT_THAT(log_, HasSubstr("extension infos are not founded"));
  EXPECT_EQ(OfPoint<IMiniCardItem>("untidy")->GetId(), "good");

  Write("extensions/config.json", "{\"accessKey\": \"secret");
  EXPECT_FALSE(manager_.Load());
  EXPECT_THAT(log_,
              testing::AllOf(HasSubstr("read config.json failed, "), testing::Not(HasSubstr("secret"))));
  EXPECT_TRUE(OfPoint<IChatToolBtn>("chat_tool_button"));
}

// Each refusal says why, before the container's own line.
TEST_F(Installation, ATamperedLibraryIsRefusedBeforeItRunsAndStaysRefused) {
  if (!Enter()) return;
  const std::string library = TestLibrary("libmarker_plugin.so");
  const json manifest = CheckedEntry("plugin.so", library);
  const std::string digest = manifest["libFileMD5"];
  const std::string tampered_digest = CheckedEntry("plugin.so", library + "x")["libFileMD5"];
  const struct {
    const char* name;
    std::string file;
    json manifest;
    std::string reason;
  } refused[] = {
      {"tampered", library + "x", manifest,
       "lib file md5 " + tampered_digest + " differs from the manifest's " + digest + "."},
      {"upper_case",
       library,
       {{"mainEntry", "plugin.so"}, {"libFileMD5", base::ToUpperASCII(digest)}},
       "lib file md5 " + digest + " differs from the manifest's " + base::ToUpperASCII(digest) + "."},
      {"undeclared", library, {{"mainEntry", "plugin.so"}}, "the manifest gives no libFileMD5."},
  };
  for (const auto& library_case : refused) {
    Write(std::string("extensions/") + library_case.name + "/plugin.so", library_case.file);
    AddArtifact(library_case.name, library_case.manifest, kCardIid,
                json::array({Card(library_case.name, kCardClass, true)}));
  }
  Write("extensions/intact/plugin.so", library);
  AddArtifact("intact", manifest, kCardIid, json::array({Card("intact", kCardClass, true)}));
  manager_.SetLibFileVerifyEnable(true);
  manager_.SetSignVerifyEnable(true);
  ASSERT_TRUE(manager_.Load());

  for (const auto& library_case : refused) {
    log_.clear();
    EXPECT_FALSE(ById<IMiniCardItem>(library_case.name));
    EXPECT_THAT(log_, HasSubstr("[SignVerify] Verify lib file md5 failed, because of " + library_case.reason +
                                "\n[QNExtension] object container impl - create object instance failed, "
                                "because of pre-process failed"))
        << library_case.name;
    EXPECT_FALSE(ById<IMiniCardItem>(library_case.name));
  }
  EXPECT_FALSE(base::PathExists(folder_.Append("marker")));

  EXPECT_TRUE(ById<IMiniCardItem>("intact"));
  EXPECT_TRUE(base::PathExists(folder_.Append("marker")));
  EXPECT_FALSE(ById<IMiniCardItem>("tampered")) << "got the other library's singleton";
}

// Every shipped library finds its own dependencies through its folder, and a crash report or a data file
// found through `dladdr` needs the folder's real name.
TEST_F(Installation, AnExtensionFindsALibraryBesideItAndIsKnownByItsOwnPath) {
  if (!Enter()) return;
  const std::string folder = std::filesystem::canonical(folder_.value()).string() + "/extensions/beside";
  const std::string plugin = TestLibrary("libsibling_plugin.so");
  Write("extensions/beside/libsibling_plugin.so", plugin);
  Write("extensions/beside/libquibop_sibling.so", TestLibrary("libquibop_sibling.so"));
  AddArtifact("beside", CheckedEntry("libsibling_plugin.so", plugin), kCardIid,
              json::array({Card("beside", kCardClass)}));
  manager_.SetLibFileVerifyEnable(true);
  ASSERT_TRUE(manager_.Load());

  const auto item = ById<IMiniCardItem>("beside");
  ASSERT_TRUE(item) << log_;
  EXPECT_EQ(item->GetId(), "hello from beside");
  EXPECT_EQ(LibraryOf(item.get()), folder + "/libsibling_plugin.so");

  std::vector<std::string> loaded;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* names) {
        static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
        return 0;
      },
      &loaded);
  EXPECT_THAT(loaded, testing::Contains(folder + "/libquibop_sibling.so"));
  EXPECT_THAT(loaded, testing::Not(testing::Contains(testing::StartsWith("/proc/"))));
}

// A library kept in a store of versions and linked into the extension's folder finds what lies beside the
// link, as the loader has always looked there.
TEST_F(Installation, AnExtensionLinkedInFromElsewhereFindsTheLibraryBesideTheLink) {
  if (!Enter()) return;
  const std::string folder = std::filesystem::canonical(folder_.value()).string() + "/extensions/linked";
  const std::string plugin = TestLibrary("libsibling_plugin.so");
  Write("store/libsibling_plugin.so.2", plugin);
  Write("extensions/linked/libquibop_sibling.so", TestLibrary("libquibop_sibling.so"));
  std::filesystem::create_symlink("../../store/libsibling_plugin.so.2", folder + "/libsibling_plugin.so");
  AddArtifact("linked", CheckedEntry("libsibling_plugin.so", plugin), kCardIid,
              json::array({Card("linked", kCardClass)}));
  manager_.SetLibFileVerifyEnable(true);
  ASSERT_TRUE(manager_.Load());

  const auto item = ById<IMiniCardItem>("linked");
  ASSERT_TRUE(item) << log_;
  EXPECT_EQ(item->GetId(), "hello from beside");
  EXPECT_EQ(LibraryOf(item.get()), folder + "/libsibling_plugin.so");
}

// A pipe would hold the check, or the load, until someone writes to it.
TEST_F(Installation, ALibraryThatIsNoRegularFileIsRefusedWithoutWaiting) {
  if (!Enter()) return;
  const struct {
    const char* name;
    bool pipe;
    bool verified;
  } libraries[] = {{"checked_pipe", true, true}, {"unchecked_pipe", true, false}, {"folder", false, true}};
  for (const auto& [name, pipe, verified] : libraries) {
    const base::FilePath library = folder_.Append(std::string("extensions/") + name + "/plugin.so");
    base::CreateDirectory(pipe ? library.DirName() : library);
    if (pipe) {
      ASSERT_EQ(::mkfifo(library.value().c_str(), 0600), 0);
    }
    AddArtifact(name, {{"mainEntry", "plugin.so"}, {"libFileMD5", std::string(32, '0')}}, kCardIid,
                json::array({Card(name, kCardClass)}));
  }
  ASSERT_TRUE(manager_.Load());
  for (const auto& [name, pipe, verified] : libraries) {
    manager_.SetLibFileVerifyEnable(verified);
    auto created = std::async(std::launch::async, [&, id = name] { return bool(ById<IMiniCardItem>(id)); });
    const bool answered = created.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // A writer that comes and goes releases a waiting open, so that the test can end.
    const base::ScopedFd writer(
        ::open(folder_.Append(std::string("extensions/") + name + "/plugin.so").value().c_str(),
               O_RDWR | O_NONBLOCK));
    ASSERT_TRUE(answered) << name;
    EXPECT_FALSE(created.get()) << name;
  }
  EXPECT_THAT(log_, HasSubstr("because of library file is no regular file"));
}

TEST_F(Installation, ALibraryWithoutAllEntryPointsIsClosedAgain) {
  if (!Enter()) return;
  const std::string library = test_support::TestBinPath("libincomplete_plugin.so");
  ASSERT_EQ(::symlink(library.c_str(), folder_.Append("incomplete.so").value().c_str()), 0);
  AddArtifact("incomplete", {{"mainEntry", "../../incomplete.so"}}, kCardIid,
              json::array({Card("a", kCardClass)}));
  ASSERT_TRUE(manager_.Load());

  EXPECT_FALSE(ById<IMiniCardItem>("a") || ById<IMiniCardItem>("a"));
  EXPECT_THAT(log_, HasSubstr("because of load com failed"));
  EXPECT_EQ(::dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

TEST_F(Installation, AnAdapterWithAnUnusableTargetServesItsOwnRecord) {
  if (!Enter()) return;
  AddArtifact(
      "adapters", {{"mainEntry", "../../extbridge.so"}}, kCardIid,
      json::array({Card("unknown", kAdapterClass, false, "nobody"),
                   Card("wrong kind", kAdapterClass, false, "chat-poll"),
                   Card("itself", kAdapterClass, false, "itself"),
                   Card("same object", kAdapterClass, true, "alias"), Card("alias", kAdapterClass, true)}));
  json mapping = Read("extbridge_mapping.json");
  mapping["host_card_item"] = mapping["card_item"];
  Write("extbridge_mapping.json", mapping.dump());
  ASSERT_TRUE(manager_.Load());

  for (const char* id : {"unknown", "wrong kind", "itself", "same object"}) {
    EXPECT_EQ(ById<IMiniCardItem>(id)->GetId(), id);
  }
  std::vector<Extension*> adapters;
  QNExtensionService::GetInstance()->GetExtensionInfosByExntensionPointID("host_card_item", adapters);
  EXPECT_EQ(adapters.size(), 1u) << "the mapping's cycle ends";
}

TEST_F(Installation, ManyThreadsMayAskForTheSameSingleton) {
  if (!Enter()) return;
  ASSERT_TRUE(manager_.Load());
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        EXPECT_TRUE(ById<IChatToolBtn>("chat-poll") && OfPoint<IMiniCardItem>("host_card_item"));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(ById<IChatToolBtn>("chat-poll")->GetTitle(), "Poll");
}

TEST_F(Installation, ARegisteredSingletonLivesUntilItIsUnregistered) {
  if (!Enter()) return;
  AddArtifact("built_in", json::object(), kCardIid,
              json::array({Card("own", "class"), Card("null", "null class")}));
  int created = 0;
  const InstanceCreateFunction create = [&](const std::string& iid, const std::string&, void** out) {
    ++created;
    return by::CreateInstance(DllGetClassObject, CLSID_MiniCardItemExtBridge, S2GUIDA(iid.c_str()), out) ==
           S_OK;
  };
  EXPECT_FALSE(manager_.RegisterExtension({}, "class", true));
  ASSERT_TRUE(manager_.RegisterExtension(create, "class", true));
  ASSERT_TRUE(manager_.RegisterExtension([](auto&&...) { return true; }, "null class", true));
  ASSERT_TRUE(manager_.Load());

  std::vector<void*> objects;
  ASSERT_TRUE(manager_.GetExtensionList("built_in", objects));
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(ById<IMiniCardItem>("own")->GetId(), "own");
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(manager_.unRegisterExtension("class"));
  EXPECT_EQ(static_cast<IMiniCardItem*>(objects[0])->Release(), 0u);
  EXPECT_FALSE(ById<IMiniCardItem>("own"));
}

}  // namespace
