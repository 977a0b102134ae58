// Two processes of one device over one store, as a host that runs two programs, or forks a worker that keeps
// using the library: each writes its records whole, a file of its own and then a rename.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "device.h"
#include "testing/wait.h"

namespace library_test {
namespace {

using test_support::WaitUntil;
using testing::ElementsAre;

enum class Second { kProcess, kForkedChild };
/// Which of the two changes the device in the store while the other goes on.
enum class Changer { kFirst, kSecond };

struct Setting {
  Second second;
  Changer changer = Changer::kFirst;
};

/// How long a process may go on with what it holds before it learns what another one stored: about a second,
/// with room for a busy machine.
constexpr std::chrono::seconds kLearnt{5};

class SharedStore : public testing::TestWithParam<Setting> {
 protected:
  void SetUp() override {
#ifdef __SANITIZE_THREAD__
    if (GetParam().second == Second::kForkedChild)
      GTEST_SKIP() << "the thread sanitizer ends a child that starts a thread";
#endif
    first.Connect();
  }

  /// The second process of the device: another program, or a child of the first that starts the library anew.
  Device StartSecond() {
    return GetParam().second == Second::kProcess ? Device(centre, first)
                                                 : Device(centre, first, Device::Forked{});
  }

  /// Session "s" and organisation "o" in the version that the centre hands out now, fetched by `device`,
  /// and the ciphertexts that it makes with them.
  std::pair<Bytes, Bytes> FetchAndEncrypt(Device& device) {
    device.FetchSessionKey("s");
    device.FetchOrgKey("o");
    return {device.TalkEncrypt("s", plain).value(), device.OrgEncrypt("o", plain).value()};
  }

  /// What `device` gives for each ciphertext: the plain text's "ok", or the code.
  std::vector<std::string> Opened(Device& device, const std::vector<std::pair<Bytes, Bytes>>& ciphers) const {
    std::vector<std::string> opened;
    for (const auto& [talk, org] : ciphers) {
      for (const Reply& reply : {device.TalkDecrypt(talk), device.OrgDecrypt(org)}) {
        opened.push_back(
            reply.code == 0 && reply.outputs.back() == Bytes(plain) ? "ok" : std::to_string(reply.code));
      }
    }
    return opened;
  }

  /// Whether `device` opens each ciphertext before long; a process that has yet to learn another's change of
  /// the device may refuse one at first, but must not lose the key.
  bool OpensSoon(Device& device, const std::vector<std::pair<Bytes, Bytes>>& ciphers) const {
    return WaitUntil(
        [&] {
          const std::vector<std::string> opened = Opened(device, ciphers);
          return std::count(opened.begin(), opened.end(), "ok") == static_cast<long>(opened.size());
        },
        kLearnt);
  }

  keycentre::KeyCentre centre;
  Device first{centre, "1001",
               GetParam().second == Second::kProcess ? Device::kOwnProcess : Device::kThisProcess};
  const Bytes plain = Pattern(40);
};

/// The same, where one of the two changes the device and the other goes on, untold.
class DeviceChangedElsewhere : public SharedStore {
 protected:
  Device& Changing(Device& second) { return GetParam().changer == Changer::kFirst ? first : second; }
  Device& Untold(Device& second) { return GetParam().changer == Changer::kFirst ? second : first; }
};

// Each key change goes into the record as the store holds it then, so that neither process writes away the
// versions that the other filed, and a version that the other filed opens where it was not fetched.
TEST_P(SharedStore, KeepsTheKeyVersionsOfBothProcesses) {
  const auto version_1 = FetchAndEncrypt(first);
  Device second = StartSecond();
  EXPECT_THAT(Opened(second, {version_1}), ElementsAre("ok", "ok"));

  centre.RaiseKeyVersion();
  const auto version_2 = FetchAndEncrypt(first);
  centre.RaiseKeyVersion();
  const auto version_3 = FetchAndEncrypt(second);

  EXPECT_THAT(Opened(first, {version_3}), ElementsAre("ok", "ok"));
  EXPECT_THAT(Opened(second, {version_2, version_3}), ElementsAre("ok", "ok", "ok", "ok"));
  // An organisation key keeps two versions for decryption, a session key three.
  Device fresh(centre, first);
  EXPECT_THAT(Opened(fresh, {version_1, version_2, version_3}),
              ElementsAre("ok", "-573", "ok", "ok", "ok", "ok"));
}

// A destroy in one process is learnt by the other within about a second: nothing more is encrypted, and no
// key is fetched, for a device that is gone.
TEST_P(SharedStore, ADestroyInOneProcessEndsTheDeviceInTheOther) {
  first.FetchSessionKey("s");
  const Bytes cipher = first.TalkEncrypt("s", plain).value();
  Device second = StartSecond();
  EXPECT_THAT(second.Call("lib_so_destroy", {1, Bytes(), Out(52)}).lengths, ElementsAre(52));

  EXPECT_TRUE(WaitUntil([&] { return first.TalkEncrypt("s", plain).code == -510; }, kLearnt));
  EXPECT_EQ(first.TalkDecrypt(cipher).code, -510);
  EXPECT_EQ(first.SessionKeyRequest("t").code, -510);
  EXPECT_EQ(first.State(), 4);
  EXPECT_THAT(first.Reports(), testing::Contains(-510));
  EXPECT_EQ(Device(centre, first).State(), 4);
}

// A call that asks the centre or changes the store reads the records first, however recently they were read.
TEST_P(SharedStore, ARequestToTheCentreLearnsADestroyElsewhereAtOnce) {
  first.FetchSessionKey("s");
  Device second = StartSecond();
  second.Call("lib_so_destroy", {1, Bytes(), Out(52)}).value();
  EXPECT_EQ(first.SessionKeyRequest("t").code, -510);
  EXPECT_EQ(first.State(), 4);
}

// A new device number gives the device new keys. The other process takes the new device record as a process
// started over the store would: it neither clears the files filed under the new keys nor files its own under
// the old ones, and every ciphertext made since opens everywhere.
TEST_P(DeviceChangedElsewhere, ANewDeviceNumberLosesNoKeyOfEither) {
  FetchAndEncrypt(first);
  Device second = StartSecond();
  Device& changing = Changing(second);
  Device& untold = Untold(second);
  changing.number = "device-1001-renewed";
  changing.Connect();
  const auto by_changing = FetchAndEncrypt(changing);

  EXPECT_TRUE(OpensSoon(untold, {by_changing}));
  const auto by_untold = FetchAndEncrypt(untold);
  EXPECT_THAT(Opened(changing, {by_untold}), ElementsAre("ok", "ok"));
  Device fresh(centre, first);
  EXPECT_THAT(Opened(fresh, {by_changing, by_untold}), ElementsAre("ok", "ok", "ok", "ok"));
}

// A process that has looked at the store a moment ago serves its first call after a new device elsewhere with
// the new device's keys: a key file that opens only under another device makes it take the stored records and
// serve the call again, so that it neither refuses data that is there nor falls back to the old device's
// emergency key.
TEST_P(DeviceChangedElsewhere, TheFirstCallAfterANewDeviceElsewhereServes) {
  FetchAndEncrypt(first);
  Device second = StartSecond();
  Device& changing = Changing(second);
  Device& untold = Untold(second);
  const auto opened = [this](const Reply& reply) {
    return reply.code == 0 && reply.outputs.back() == Bytes(plain) ? "ok" : std::to_string(reply.code);
  };
  /// What the untold process makes of the ciphertexts and of the session that only the other has fetched.
  struct Case {
    const char* call;
    std::function<std::string(const std::pair<Bytes, Bytes>& by_changing, const std::string& session)>
        outcome;
  };
  const Case cases[] = {
      {"conversation decryption",
       [&](const auto& by_changing, auto&) { return opened(untold.TalkDecrypt(by_changing.first)); }},
      {"organisation decryption",
       [&](const auto& by_changing, auto&) { return opened(untold.OrgDecrypt(by_changing.second)); }},
      {"local decryption",
       [&](const auto&, auto&) { return opened(untold.LocalDecrypt(changing.LocalEncrypt(plain).value())); }},
      {"conversation encryption",
       [&](const auto&, const std::string& session) {
         const Reply encrypted = untold.TalkEncrypt(session, plain);
         if (encrypted.code != 0) return std::to_string(encrypted.code);
         Device fresh(centre, first);
         return opened(fresh.TalkDecrypt(encrypted.value()));
       }},
      {"key check",
       [&](const auto&, const std::string& session) {
         return untold.Check(4, {session}) == 0 ? "ok" : "refused";
       }},
  };
  int renewals = 0;
  for (const Case& each : cases) {
    // Holds the session key and has just looked at the store.
    untold.TalkEncrypt("s", plain).value();
    const std::string round = std::to_string(++renewals);
    changing.number = "device-1001-renewed-" + round;
    changing.Connect();
    centre.RaiseKeyVersion();
    const auto by_changing = FetchAndEncrypt(changing);
    changing.FetchSessionKey("t" + round);
    EXPECT_EQ(each.outcome(by_changing, "t" + round), "ok") << each.call;
  }
}

// After a destroy the host may remove the records and activate the device anew in a third process; the
// process that went on untold takes that activation too, and keeps its files.
TEST_P(DeviceChangedElsewhere, AnActivationAfterAResetLosesNoKey) {
  FetchAndEncrypt(first);
  Device second = StartSecond();
  Changing(second).Call("lib_so_destroy", {1, Bytes(), Out(52)}).value();
  for (const char* record : {"secure/KVR_key_info", "files/KVR_channel_info"})
    ASSERT_TRUE(std::filesystem::remove(first.folder.Path(record).value())) << record;
  Device anew(centre, first);
  anew.Connect();
  const auto by_anew = FetchAndEncrypt(anew);

  Device& untold = Untold(second);
  EXPECT_TRUE(OpensSoon(untold, {by_anew}));
  const auto by_untold = FetchAndEncrypt(untold);
  Device fresh(centre, first);
  EXPECT_THAT(Opened(fresh, {by_anew, by_untold}), ElementsAre("ok", "ok", "ok", "ok"));
}

// A channel opened in one process is the one that the other takes its next channel after, so that neither
// gives the centre a version that the other's keys already hold.
TEST_P(DeviceChangedElsewhere, ChannelsOpenedInTurnServeBoth) {
  Device second = StartSecond();
  Changing(second).OpenChannel();
  Untold(second).OpenChannel();
  for (Device* device : {&first, &second})
    EXPECT_EQ(centre.Answer(device->SessionKeyRequest("s").value()).code, 0) << device->uid;
  const auto by_first = FetchAndEncrypt(first);
  EXPECT_THAT(Opened(second, {by_first}), ElementsAre("ok", "ok"));
}

// A call that uses no key of the device reads no record; one served from what the process holds reads the
// device record at most once a second, so that a slow secure storage does not slow every call; one that asks
// the centre reads it every time.
TEST(DeviceRecordReads, ComeAsOftenAsTheCallNeedsTheStoredRecords) {
  keycentre::KeyCentre centre;
  Device device(centre, "1001");
  device.Connect();
  device.FetchSessionKey("s");
  const Bytes plain = Pattern(100);
  enum Reads { kNone, kEverySecond, kEach };
  struct Case {
    std::string call;
    std::vector<Arg> arguments;
    int code;
    Reads reads;
  };
  const Case cases[] = {
      {"lib_so_cal_hash", {plain, 32, Arg('b', "32")}, 0, kNone},
      {"lib_so_verify_sign", {plain, Pattern(64), Pattern(64)}, -542, kNone},
      {"lib_so_emergency_status_set", {2}, 0, kNone},
      {"lib_so_cal_sign", {plain, Out(64)}, 0, kEverySecond},
      {"lib_so_talk_data_encrypt", {Bytes(FromText("s")), plain, Out(plain.size() + 212)}, 0, kEverySecond},
      {"lib_so_local_data_sync_encrypt", {0, 1, 1, plain, Out(plain.size() + 224)}, 0, kEverySecond},
      {"lib_so_resource_status_check", {4, Info({"s"})}, 0, kEverySecond},
      {"lib_so_get_uplink_msg", {7, Info({"t"}), Out(64)}, 0, kEach},
  };
  constexpr int kCalls = 20;
  const auto reads = [&device] { return device.Call("secure-reads").lengths.at(0); };
  for (const Case& each : cases) {
    const int before = reads();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i)
      EXPECT_EQ(device.Call(each.call, each.arguments).code, each.code) << each.call;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    const int read = reads() - before;
    if (each.reads == kEverySecond) {
      EXPECT_LE(read, seconds + 1) << each.call;
    } else {
      EXPECT_EQ(read, each.reads == kEach ? kCalls : 0) << each.call;
    }
  }
}

std::string NameOf(const testing::TestParamInfo<Setting>& info) {
  return std::string(info.param.second == Second::kProcess ? "AnotherProgram" : "AForkedChild") +
         (info.param.changer == Changer::kFirst ? "" : "ThatChanges");
}

INSTANTIATE_TEST_SUITE_P(Of, SharedStore,
                         testing::Values(Setting{Second::kProcess}, Setting{Second::kForkedChild}), NameOf);
INSTANTIATE_TEST_SUITE_P(Of, DeviceChangedElsewhere,
                         testing::Values(Setting{Second::kProcess, Changer::kFirst},
                                         Setting{Second::kProcess, Changer::kSecond},
                                         Setting{Second::kForkedChild, Changer::kFirst},
                                         Setting{Second::kForkedChild, Changer::kSecond}),
                         NameOf);

}  // namespace
}  // namespace library_test
