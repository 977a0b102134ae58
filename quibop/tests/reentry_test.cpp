#include <future>

#include "installation.h"
#include "quibop/base_extension.h"
#include "testing/wait.h"

namespace {

using qnextension::IBaseExtension;
using Step = std::function<void()>;

// A host's own extension, whose `Initialization` does what the test says. The test owns it.
class ScriptedExtension final : public IBaseExtension {
 public:
  HRESULT QueryInterface(const IID&, void** out) override {
    *out = this;
    return S_OK;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  bool ValueForKey(const std::string&, std::string&) override { return false; }
  bool SetPayloads(std::map<std::string, std::string>&) override { return true; }
  bool ConstraintForKey(const std::string&, std::vector<std::string>&) override { return false; }
  bool SetConstraints(std::map<std::string, std::vector<std::string>>&) override { return true; }
  std::string GetResourcesPath() override { return {}; }
  bool SetResourcesPath(const std::string&) override { return true; }
  HRESULT Initialization() override {
    if (const Step step = std::exchange(at_first_initialization, nullptr)) step();
    return S_OK;
  }

  Step at_creation = [] {};
  Step at_first_initialization;
};

class Reentry : public Installation {
 protected:
  // Makes `a_` and `b_` the singletons "a" and "b".
  bool EnterWithSingletons() {
    if (!Enter()) return false;
    AddArtifact("scripted", nlohmann::json::object(), "{E16D76C1-4200-CF27-9703-2480B97FC9E3}",
                {{{"id", "a"}, {"clsid", "a"}}, {{"id", "b"}, {"clsid", "b"}}});
    const InstanceCreateFunction create = [this](const std::string&, const std::string& clsid, void** out) {
      ScriptedExtension& extension = clsid == "a" ? a_ : b_;
      extension.at_creation();
      *out = &extension;
      return true;
    };
    EXPECT_TRUE(manager_.RegisterExtension(create, "a", true) &&
                manager_.RegisterExtension(create, "b", true));
    EXPECT_TRUE(manager_.Load());
    return true;
  }

  bool Gets(const std::string& id) { return static_cast<bool>(ById<IBaseExtension>(id)); }

  std::future<bool> GetOnAnotherThread(const std::string& id) {
    return std::async(std::launch::async, [this, id] { return Gets(id); });
  }

  // Asks for `id` once another thread is inside such a step too.
  Step MeetThenGet(const std::string& id) {
    return [this, id] {
      ++arrived_;
      EXPECT_TRUE(test_support::WaitUntil([&] { return arrived_ >= 2; }));
      EXPECT_TRUE(Gets(id));
    };
  }

  ScriptedExtension a_;
  ScriptedExtension b_;
  std::atomic<int> arrived_ = 0;
};

TEST_F(Reentry, AnInitializationMayWaitForAThreadThatUsesTheManager) {
  if (!EnterWithSingletons()) return;
  a_.at_first_initialization = [&] {
    EXPECT_FALSE(Gets("a"));
    EXPECT_TRUE(GetOnAnotherThread("b").get());
    EXPECT_TRUE(GetOnAnotherThread("chat-poll").get());
  };
  EXPECT_TRUE(Gets("a"));
}

TEST_F(Reentry, TwoSingletonsMayAskForEachOtherFromTwoThreads) {
  if (!EnterWithSingletons()) return;
  a_.at_first_initialization = MeetThenGet("b");
  b_.at_first_initialization = MeetThenGet("a");
  auto other = GetOnAnotherThread("b");
  EXPECT_TRUE(Gets("a"));
  EXPECT_TRUE(other.get());
}

TEST_F(Reentry, ACreatorMayAskForASingletonWhoseInitializationAsksForAnother) {
  if (!EnterWithSingletons()) return;
  a_.at_first_initialization = MeetThenGet("chat-poll");
  b_.at_creation = MeetThenGet("a");
  auto other = GetOnAnotherThread("a");
  ASSERT_TRUE(test_support::WaitUntil([&] { return arrived_ == 1; }));
  EXPECT_TRUE(Gets("b"));
  EXPECT_TRUE(other.get());
}

}  // namespace
