#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "base/file_util.h"
#include "base/scoped_fd.h"
#include "base/strings.h"
#include "palvex/device_util.h"
#include "palvex/emm_sdk.h"
#include "palvex/utilities.h"
#include "quibop/palvex.h"
#include "testing/child_process.h"
#include "testing/paths.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace {

class Device : public testing::Test {
 protected:
  Device() {
    std::filesystem::create_directory(data_);
    PXVeltrane::EmmSdk::shareInstance()->init("", "", "", nullptr, data_);
  }

  void Install(const std::string& program, const std::string& script) {
    std::filesystem::permissions(root_.Write(program, "#!/bin/sh\n" + script).value(),
                                 std::filesystem::perms::owner_all);
  }

  static std::string NumberByOpenssl(const std::string& address) {
    const std::string script = R"sh(printf 'PalvexBegin%s%s%sPalvexClose' \
        "$(grep 'model name' /proc/cpuinfo | tail -n 1 | cut -d: -f2-)" \
        "$(awk '/MemTotal/ {print $2}' /proc/meminfo)" "$0" | openssl dgst -sm3 -r)sh";
    return base::ToUpperASCII(test_support::RunCommand({"sh", "-c", script, address}).output.substr(0, 64));
  }

  static by::com_ptr<IPalvex> CreatePlugin() {
    void* const library = ::dlopen(test_support::BinPath("quibop_palvex.so").c_str(), RTLD_NOW);
    by::com_ptr<IPalvex> plugin;
    by::CreateInstance(reinterpret_cast<DefineDllGetClassObject>(::dlsym(library, "DllGetClassObject")),
                       CLSID_IPalvex, by::__uuid_s<IPalvex>::iid, plugin.out());
    return plugin;
  }

  test_support::TempDir root_;
  const std::string data_ = root_.Path("a b;$(exit)").value();
  test_support::ScopedEnv path_{"PATH", root_.path().value() + ":/usr/bin:/bin"};
};

TEST_F(Device, TheNumberIsTheDigestOfItsFactsAndIsCachedOnce) {
  Install("lshw", "echo '  product: card'; echo '  serial: 00:1e:67:aa:bb:cc'");
  Install("ip", "echo '    link/ether 02:00:00:00:00:01 brd ff:ff:ff:ff:ff:ff'");
  const auto derive = [] { return PXVeltrane::EmmSdk::shareInstance()->getQuvid(); };
  auto rival = std::async(std::launch::async, derive);
  const std::string expected = NumberByOpenssl("001e67aabbcc");
  EXPECT_EQ(derive(), expected);
  EXPECT_EQ(rival.get(), expected);

  Install("lshw", "exit 1");
  EXPECT_EQ(derive(), expected);
  EXPECT_EQ(CreatePlugin()->GetQuvid(), NumberByOpenssl("020000000001"));
}

TEST_F(Device, APasswordReachesSudoAsItIs) {
  Install("sudo",
          R"(read -r given; [ "$*" = '-k -S fdisk -l' ] && [ "$given" = 'a b;$(x)' ] && echo 'Disk /dev/a')");
  EXPECT_TRUE(DeviceUtil::judgePwd("a b;$(x)"));
  EXPECT_FALSE(DeviceUtil::judgePwd("x; echo Disk #"));
}

TEST_F(Device, UtilitiesSurviveShortAndOddInput) {
  for (std::string line : {"", ":", "no colon\n", "a:\n"}) {
    getSizeFromLine(&line);
    EXPECT_EQ(line, "");
  }
  unsigned char bytes[4] = {};
  EXPECT_EQ(convertStrToUnChar("0aFF1z22", bytes), 3);
  EXPECT_EQ(PXUtils::bytesToInt(bytes), 0x01ff0a);
  const unsigned char top_bit_set[4] = {0x0a, 0xff, 0x01, 0x80};
  EXPECT_EQ(PXUtils::bytesToInt(top_bit_set), static_cast<int>(0x8001ff0au));

  root_.Write("a b;$(exit)/PalvexSDK.log", std::string((1 << 20) + 1, 'x'));
  _NDBGINFO("fresh", 0);
  EXPECT_EQ(root_.Read("a b;$(exit)/PalvexSDK.log").substr(19), "] fresh\r\n");
}

// The data folder may be writable by others, who can plant a link in place of a file.
TEST_F(Device, PlantedLinksAreRefusedAndTheCacheIsPrivateUnderAnyUmask) {
  const std::string large((1 << 20) + 1, 'v');
  const std::string victim = root_.Write("victim.log", large).value();
  const std::string chosen = root_.Write("chosen", "CHOSEN").value();
  std::filesystem::remove(data_ + "/PalvexSDK.log");
  ASSERT_EQ(::symlink(victim.c_str(), (data_ + "/PalvexSDK.log").c_str()), 0);
  ASSERT_EQ(::symlink(chosen.c_str(), (data_ + "/palvex.data").c_str()), 0);

  struct : PXVeltrane::EmmSdkDelegate {
    void onActiveCompletion(int32_t, std::string) override {}
    void onPullCompletion(int32_t, std::string) override {}
    void onSdkLog(std::string text) override { lines += text + '\n'; }
    std::string lines;
  } delegate;
  PXVeltrane::EmmSdk::shareInstance()->init("", "", "", &delegate, data_);
  PXVeltrane::EmmSdk::shareInstance()->init("", "", "", nullptr, data_);
  EXPECT_EQ(root_.Read("victim.log"), large);
  EXPECT_NE(delegate.lines.find("PalvexSDK.log is a link or no file of this user"), std::string::npos);
  std::filesystem::remove(data_ + "/PalvexSDK.log");
  const std::string number = PXVeltrane::EmmSdk::shareInstance()->getQuvid();
  EXPECT_EQ(root_.Read("chosen"), "CHOSEN");
  EXPECT_EQ(number.size(), 64u);
  EXPECT_NE(root_.Read("a b;$(exit)/PalvexSDK.log").find("palvex.data is a link or no file of this user"),
            std::string::npos);

  // A log that an earlier version left open to all is taken back; the cache is made anew.
  ::chmod(root_.Write("a b;$(exit)/PalvexSDK.log", "").value().c_str(), 0666);
  std::filesystem::remove(data_ + "/palvex.data");
  const mode_t umask = ::umask(0);
  PXVeltrane::EmmSdk::shareInstance()->getQuvid();
  ::umask(umask);
  using std::filesystem::perms;
  for (const char* file : {"palvex.data", "PalvexSDK.log"}) {
    EXPECT_EQ(std::filesystem::status(data_ + "/" + file).permissions(),
              perms::owner_read | perms::owner_write)
        << file;
  }
  EXPECT_EQ(root_.Read("a b;$(exit)/palvex.data"), number);
}

// Short of a link, another user who may write to the folder can plant a pipe, which would stop every log
// line and the number's look-up, or a file of their own that chooses the number and reads the log.
TEST_F(Device, PlantedPipesAndFilesOfAnotherUserAreRefusedWithoutWaiting) {
  const std::string log = data_ + "/PalvexSDK.log";
  const std::string cache = data_ + "/palvex.data";
  const std::string planted[] = {"pipe", "foreign file"};
  for (const std::string& kind : planted) {
    std::filesystem::remove(log);
    std::filesystem::remove(cache);
    for (const std::string& file : {log, cache}) {
      if (kind == "pipe") {
        ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
        continue;
      }
      root_.Write(file.substr(root_.path().value().size() + 1), std::string(64, 'C'));
      ::chmod(file.c_str(), 0666);
      if (::chown(file.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "giving a file to another user takes root";
    }

    auto refused = std::async(std::launch::async, [] {
      _NDBGINFO("a line", 0);
      return PXVeltrane::EmmSdk::shareInstance()->getQuvid();
    });
    const bool answered = refused.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Opened from the other side, a pipe no longer holds the thread that the test must join.
    for (const std::string& file : {log, cache}) {
      const base::ScopedFd other_side(::open(file.c_str(), O_RDWR | O_NONBLOCK));
      if (kind == "pipe" && other_side.is_valid())
        base::WriteFileDescriptor(other_side.get(), std::string(64, 'P') + "\n");
    }
    ASSERT_TRUE(answered) << kind;
    const std::string number = refused.get();
    EXPECT_EQ(number.size(), 64u) << kind;
    EXPECT_EQ(number.find_first_not_of("0123456789ABCDEF"), std::string::npos) << kind << ": " << number;
    EXPECT_NE(number, std::string(64, 'C')) << kind;
    if (kind == "foreign file") {
      EXPECT_EQ(root_.Read("a b;$(exit)/PalvexSDK.log"), std::string(64, 'C'));
    }
  }
}

// A host declares these without const, and so links to these names; the const forms are kept beside them.
TEST_F(Device, BothLibrariesExportTheUtilitiesUnderTheNamesThatHostsLinkTo) {
  const std::string text_reference = "RNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE";
  const std::pair<std::string, std::string> utilities[] = {
      {"15appDataFullPath", text_reference + "Pc"},  // (std::string&, char*)
      {"9_NDBGINFO", text_reference + "i"},          // (std::string&, int)
      {"18convertUnCharToStr", "PcPhi"},             // (char*, unsigned char*, int)
      {"18convertStrToUnChar", "PcPh"},              // (char*, unsigned char*)
      {"14trancateString", text_reference},          // (std::string&)
      {"15headerPairs_Get", text_reference},         // (std::string&)
  };
  void* const sdk = ::dlopen(test_support::BinPath("libPalvex_SDK_UOS.so").c_str(), RTLD_NOW);
  void* const plugin = ::dlopen(test_support::BinPath("quibop_palvex.so").c_str(), RTLD_NOW);
  ASSERT_TRUE(sdk && plugin);
  for (const auto& [name, parameters] : utilities) {
    EXPECT_TRUE(::dlsym(sdk, ("_Z" + name + parameters).c_str())) << name;
    EXPECT_TRUE(::dlsym(plugin, ("_ZN12client_mirel" + name + "E" + parameters).c_str())) << name;
  }
  EXPECT_TRUE(::dlsym(sdk, "_ZN7PXUtils10bytesToIntEPh"));  // PXUtils::bytesToInt(unsigned char*)
}

// Hosts that build their own profile requests rely on the first token holding for the life of the process.
TEST_F(Device, BothLibrariesKeepTheFirstBearerTokenOfTheirHeaderPairs) {
  using Pairs = HeaderPairs (*)(std::string&);
  const char name[] =
      "_ZN12client_mirel15headerPairs_GetERNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE";
  void* const plugin = ::dlopen(test_support::BinPath("quibop_palvex.so").c_str(), RTLD_NOW);
  ASSERT_TRUE(plugin);
  const Pairs libraries[] = {&headerPairs_Get, reinterpret_cast<Pairs>(::dlsym(plugin, name))};
  for (const Pairs pairs : libraries) {
    ASSERT_TRUE(pairs);
    std::string first = "first", second = "second";
    const HeaderPairs expected = {{"Content-Type", "application/json; charset=UTF-8"},
                                  {"Authorization", "Bearer first"}};
    EXPECT_EQ(pairs(first), expected);
    EXPECT_EQ(pairs(second), expected);
  }
}

TEST_F(Device, ThePluginMatchesTheWordsOfItsLastSuccessfulFetch) {
  std::string strategy =
      R"({"content": {"data": {"xc": {"sensitiveWords": ["机密", "", 7, "\ud83d\ude00"]}, "a": 1}}})";
  std::vector<std::future<void>> answers;
  const PalvexRequestFunction host = [&](const PalvexResponseCallback& answer) {
    answers.push_back(std::async(std::launch::async, [answer, strategy] {
      answer(500, strategy);
      answer(200, "a second answer");
    }));
  };
  const auto plugin = CreatePlugin();
  const auto matches = [&](const std::wstring& text) {
    std::wstring matched = L">";
    return plugin->ContainsSensitiveWords(text, matched) ? matched : L"none";
  };
  EXPECT_FALSE(plugin->Init(L"", nullptr));
  EXPECT_EQ(plugin->GetWatermarkConfig(), "");

  ASSERT_TRUE(plugin->Init(L"", host));
  EXPECT_EQ(plugin->GetWatermarkConfig(), R"({"a":1,"xc":{"sensitiveWords":["机密","",7,"😀"]}})");
  EXPECT_EQ(matches(L"😀是机密"), L">机密,😀");
  EXPECT_EQ(matches(L"plain"), L"none");

  strategy = "<html>";
  EXPECT_FALSE(plugin->Init(L"", host));
  EXPECT_EQ(matches(L"机密"), L">机密");
  strategy = R"({"content": {"data": {"xc": {"sensitiveWords": ["plain"]}}}})";
  EXPECT_EQ(matches(L"plain 机密"), L">plain");
}

}  // namespace
