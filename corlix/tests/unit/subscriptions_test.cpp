#include <gmock/gmock.h>

#include "corlix/client.h"
#include "corlix/host_proxies.h"
#include "pendrel/model/log_model.h"
#include "pendrel/pendrel_logger.h"
#include "pendrel/pendrel_manager.h"
#include "testing/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Notes the diagnostics, and each record on the long connection as "<bizType>:<record>".
struct NotingHost : vobiz::IConfigCenter, vobiz::ICustomLogServiceHost, vobiz::IOQMServiceHost {
  std::string GetLocalConfigStringEx(const std::string& key) override {
    return key == "px_pendrel_config" ? R"({"default":"all"})" : subscribe_types;
  }
  std::string GetLocalConfigStringEx(const std::string&, const std::string&) override { return {}; }
  std::string GetTenantConfigurationByKeyLocal(const std::string&) override { return {}; }
  void GetTenantConfigurationByKey(const std::string&, ConfigurationCallback, bool) override {}
  bool CheckHttpSuccess(int) override { return false; }
  void CustomLogService(Corlix::CorlixLogLevel, const std::string& line) override { lines.push_back(line); }
  void UploadFile(const base::FilePath&, const UploadOk&, const UploadFail&) override {}
  bool IsIMLogin() override { return true; }
  bool IsMirelMirelConv(const std::string&) override { return false; }

  void ZrpRequest(const std::string&, const Bytes& body, const Headers&, const RequestOk&,
                  const RequestFail&) override {
    std::string packed(body.begin(), body.end());
    pendrelLogModel::LogCommitRequest request;
    ASSERT_TRUE(request.unpackb(&packed));
    const pendrelLogModel::LogCommitItem& item = request.logCommitItems().at(0);
    for (const std::string& record : item.logs()) sent.push_back(item.bizType() + ':' + record);
  }

  std::string subscribe_types = "{}";
  std::vector<std::string> lines;
  std::vector<std::string> sent;
};

class SubscriptionsTest : public testing::Test {
 protected:
  SubscriptionsTest() {
    Biz::ConfigCenterProxy::GetInstance()->Initialize(host_);
    Biz::CustomLogServiceHostProxy::GetInstance()->Initialize(host_);
    Biz::OQMServiceHostProxy::GetInstance()->Initialize(host_);
  }
  ~SubscriptionsTest() override { manager_.UnInit(); }

  void Open(bool enable = true) {
    Corlix::ICorlixClient::GetInstance()->InitClientParams(enable, false, "", "", "", "", "", "", "", "");
    manager_.Init(folder_.path().value(), "");
  }

  bool Log(const char* type, const char* record) { return manager_.LogInfo("", type, kPendrelInfo, record); }

  uint32_t Subscribe(PendrelStorageType storage, const char* biz_type) {
    return manager_.StartSubscribe(storage, kPendrelSerializeJson, 30, {biz_type, "", {}}, "*", "trace",
                                   kPendrelInfo);
  }

  const test_support::TempDir folder_;
  const std::shared_ptr<NotingHost> host_ = std::make_shared<NotingHost>();
  Pendrel::PendrelManager& manager_ = *Pendrel::PendrelManager::GetInstance();
};

TEST_F(SubscriptionsTest, OnlyTheListedTypesAreSent) {
  for (const char* types : {"", "[]", R"({"subscribe_type":"trace"})", R"({"subscribe_type":[5,"crash"]})"}) {
    host_->subscribe_types = types;
    Open();
    EXPECT_TRUE(Log("trace", "1") && Log("crash", "2"));
    manager_.UnInit();
  }
  EXPECT_THAT(host_->sent, ElementsAre("crash:2"));
  EXPECT_THAT(host_->lines,
              ElementsAre("parse pendrel subscribe type failed!", "parse pendrel subscribe type failed!"));
}

TEST_F(SubscriptionsTest, ASubscriptionSendsWhileItHasItsFilterAndUntilItStops) {
  Open();
  Subscribe(kPendrelStorageFile, "file");
  const uint32_t id = Subscribe(kPendrelStorageMemory, "mine");
  Log("trace", "1");
  manager_.RemoveDetectingFilter(id, "*", "trace", kPendrelInfo);
  Log("trace", "2");
  manager_.AddDetectingFilter(id, "*", "crash", kPendrelInfo);
  Log("crash", "3");
  manager_.StopSubscribe(id);
  Log("crash", "4");
  manager_.UnInit();
  EXPECT_THAT(host_->sent, ElementsAre("mine:1", "mine:3"));

  EXPECT_EQ(Subscribe(kPendrelStorageMemory, "closed"), kPendrelNoDetection);
  EXPECT_THAT(host_->lines, ElementsAre("Pendrel start subscribe failed!"));
}

TEST_F(SubscriptionsTest, TheFilesAreListedWhileTheLogIsOpen) {
  Pendrel::PendrelLogger& logger = *Pendrel::PendrelLogger::GetInstance();
  std::vector<std::string> files;
  Open();
  EXPECT_EQ(logger.GetLocalFileLogFolderList(files), 0);
  EXPECT_THAT(files, ElementsAre(testing::StartsWith(folder_.path().value())));
  manager_.UnInit();
  EXPECT_EQ(logger.GetLocalFileLogFolderList(files), -99);
  EXPECT_THAT(files, IsEmpty());
}

TEST_F(SubscriptionsTest, ADisabledClientStaysClosedForGood) {
  Open(/*enable=*/false);
  Open(/*enable=*/true);
  EXPECT_FALSE(Log("trace", "1"));
  EXPECT_THAT(host_->lines, IsEmpty());
}

}  // namespace
