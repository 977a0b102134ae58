/*
 * The tests lead devices through activation, channel opening, key fetching, logout, restart and
 * destruction, with a key centre answering the requests they make. The steps build on each other:
 * a session key needs a channel, and a channel needs an activation, so a call made too early is
 * refused with the code of the step that is lacking. The state number sums this up: 1 without a
 * usable activation, 2 without a usable channel, 3 when both are there and 4 after destruction.
 * Storage is made to fail, fill up or hold damaged text to check what the device then reports and
 * keeps.
 */
#include <sys/mount.h>
#include <unistd.h>

#include "device.h"

namespace library_test {
namespace {

using testing::ElementsAre;
using LifeCycle = TwoDevices;

// Both names are relative to the device's folder. Activation data lies under secure and the
// channel under files, so the tests can make one of them fail without the other.
const std::string kDeviceRecord = "secure/KVR_key_info";
const std::string kChannelRecord = "files/KVR_channel_info";

TEST_F(LifeCycle, ADeviceIsActivatedRestartedAndDestroyedForGood) {
  EXPECT_EQ(alice.TalkEncrypt("chat", plain).code, -511);
  // Reading the reports also empties them: the next check, after a second refusal, finds -512
  // alone.
  EXPECT_THAT(alice.Reports(), ElementsAre(-511));
  EXPECT_EQ(alice.Receive(alice.AnswerTo(alice.ActivationRequest())).lengths[0], 2);
  EXPECT_EQ(alice.SessionKeyRequest("chat").code, -512);
  EXPECT_THAT(alice.Reports(), ElementsAre(-512));
  EXPECT_EQ(alice.Receive(alice.AnswerTo(alice.ChannelRequest())).lengths[0], 4);
  EXPECT_EQ(alice.Receive(alice.AnswerTo(alice.SessionKeyRequest("chat"))).lengths[0], 8);
  const Bytes cipher = alice.TalkEncrypt("chat", plain).value();

  // Nothing is fetched again after the restart, so state 3 and the decryption below rest on stored
  // records alone.
  alice.Restart();
  EXPECT_EQ(alice.State(), 3);
  EXPECT_EQ(alice.TalkDecrypt(cipher).value(), plain);

  const Bytes command = centre.DestroyCommand(1001).value();
  // The changed byte gets a fresh checksum, so the refusal has to come from a deeper check than
  // the checksum. The decryption that follows shows that a refused command leaves the keys usable.
  EXPECT_EQ(alice.Receive(Resealed(Flipped(command, 30))).code, -397);
  EXPECT_EQ(alice.TalkDecrypt(cipher).value(), plain);
  const Reply destroyed = alice.Receive(command);
  EXPECT_EQ(destroyed.code, -510);
  EXPECT_THAT(destroyed.lengths, ElementsAre(11, 52));
  // The second output is the device's message for the centre, which must still be acceptable
  // although the device is already destroyed.
  EXPECT_EQ(centre.Answer(destroyed.outputs[1]).code, 0);
  EXPECT_EQ(alice.TalkDecrypt(cipher).code, -510);
  // One report comes from the destruction and one from the decryption refused after it.
  EXPECT_THAT(alice.Reports(), ElementsAre(-510, -510));

  alice.Restart();
  // Logout still succeeds, but neither it nor the restart makes activation possible again.
  EXPECT_EQ(alice.Call("lib_so_logout").code, 0);
  EXPECT_EQ(alice.ActivationRequest().code, -510);
  EXPECT_EQ(alice.CheckIdentity(), -510);
  EXPECT_EQ(alice.Call("lib_so_destroy", {2, command, Out(52)}).code, -510);
  // The record keeps its size with its contents wiped: 852 zero bytes except for a 1 at offset 4,
  // then the checksum. That one byte is what remains to tell a destroyed device from a new one.
  EXPECT_EQ(alice.StoredRecord(kDeviceRecord), WithCrc(Patched(Bytes(852), 4, {1})));
  EXPECT_EQ(alice.StoredRecord(kChannelRecord), WithCrc(Bytes(136)));
}

TEST_F(LifeCycle, RepeatedRefusalsAreReportedOnceInTwoSeconds) {
  const time_t start = time(nullptr);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(alice.State(), 1);
  const time_t seconds = time(nullptr) - start;
  const auto reports = static_cast<time_t>(alice.Reports().size());
  EXPECT_GE(reports, 1);
  // The limit grows with the time the loop took, so a slow machine does not fail the test. If the
  // clock moves on by 5 seconds, 1 + 5 / 2 allows 3 reports.
  EXPECT_LE(reports, 1 + seconds / 2);
}

TEST_F(LifeCycle, ResourceChecksLeadBackFromALogout) {
  alice.Connect().FetchSessionKey("chat");
  const Bytes local = alice.LocalEncrypt(plain).value();
  // This opens a two-part encryption, and the next call a two-part MAC, which are left unfinished
  // so that the logout has something to discard.
  alice.LocalEncrypt(Pattern(16), {5, 2, 1}).value();
  alice.Call("lib_so_generate_mac_for_sensitive_data", {5, 2, 1, Pattern(64), Out(60)}).value();
  alice.Call("lib_so_logout").value();
  EXPECT_EQ(alice.Check(4, {"chat"}), -511);
  // A wrong user gives -511, while the right user with another device number gives -509. Neither
  // check logs the user in, as the state stays 1.
  EXPECT_EQ(alice.Check(1, {"1002", "other device", "x", kTenant}), -511);
  EXPECT_EQ(alice.Check(1, {"1001", "other device", "x", kTenant}), -509);
  EXPECT_EQ(alice.State(), 1);

  // The way back has two steps: the identity check restores the activation, and the channel status
  // check restores the channel. Between them a key check still gives -512.
  EXPECT_EQ(alice.CheckIdentity(), 0);
  EXPECT_EQ(alice.Check(3, {"org", kTenant}), -512);
  EXPECT_EQ(alice.Call("lib_so_channel_status_check").code, 0);
  // With the channel back, the code is about the key itself: no organisation key was fetched,
  // hence -561, whereas the session key fetched before the logout is found.
  EXPECT_EQ(alice.Check(3, {"org", kTenant}), -561);
  EXPECT_EQ(alice.Check(4, {"chat"}), 0);
  EXPECT_EQ(alice.Call("lib_so_ULPK_status_check", {alice.uid, kTenant}).code, 0);
  EXPECT_EQ(alice.Call("lib_so_ULPK_status_check", {bob.uid, kTenant}).code, -512);
  EXPECT_EQ(alice.LocalDecrypt(local).value(), plain);
  // The second parts find no first part, because the logout dropped both unfinished sequences;
  // stored keys survive it, but work in progress does not.
  EXPECT_EQ(alice.LocalEncrypt(plain, {5, 2, 2}).code, -581);
  EXPECT_EQ(alice.Call("lib_so_generate_mac_for_sensitive_data", {5, 2, 2, plain, Out(60)}).code, -581);
}

TEST_F(LifeCycle, UsersOfOneDeviceKeepTheirLocalDataApart) {
  Device& device = alice.Connect();
  device.FetchCertificates();
  const Bytes first_users = device.LocalEncrypt(plain).value();
  device.Call("lib_so_logout").value();

  device.uid = "2002";
  device.Activate();
  // The second user is activated but has no channel yet, and the first user's channel does not
  // stand in for it.
  EXPECT_EQ(device.LocalEncrypt(plain).code, -512);
  EXPECT_EQ(device.CheckIdentity(), 0);
  EXPECT_EQ(device.Check(6), -512);
  device.OpenChannel();
  EXPECT_EQ(device.LocalDecrypt(first_users).code, -585);
  const Bytes second_users = device.LocalEncrypt(plain).value();
  // The snapshot shows that asking about the other user's key neither finds it nor changes a file.
  const auto storage = device.Storage();
  EXPECT_EQ(device.Check(7, {"1001", kTenant}), -561);
  EXPECT_EQ(device.Storage(), storage);

  device.uid = "1001";  // This time without a logout.
  device.Activate();
  // Activation alone is enough here, without opening a channel: the first user's stored keys are
  // picked up again, and so are the certificates fetched earlier.
  EXPECT_EQ(device.LocalDecrypt(first_users).value(), plain);
  EXPECT_EQ(device.LocalDecrypt(second_users).code, -585);
  EXPECT_EQ(device.Certificate(2).code, 0);
}

TEST_F(LifeCycle, ANewDeviceNumberStartsAfreshAndClearsKeysThatNoLongerOpen) {
  alice.Connect().FetchSessionKey("chat");
  alice.number = "another";
  alice.Connect();
  EXPECT_EQ(alice.Check(4, {"chat"}), -561);
  // The file name is the key type 0, the name length 00000004 and the bytes of "chat" in
  // hexadecimal, 63686174. The file stays in place, but its text is overwritten with one repeated
  // letter, so the old key is gone.
  EXPECT_EQ(alice.Storage().at("files/00000000463686174"), std::string(208, 'A'));
  alice.FetchSessionKey("chat");
  EXPECT_EQ(alice.Check(4, {"chat"}), 0);
}

TEST_F(LifeCycle, AnActivationThatCannotBeStoredFailsAndCanBeRepeated) {
  alice.SetFailing("write-secure", true);
  EXPECT_EQ(alice.Receive(alice.AnswerTo(alice.ActivationRequest())).code, -1);
  // A failed write must not leave the device activated in memory alone, or it would seem to work
  // until the next restart.
  EXPECT_EQ(alice.CheckIdentity(), -511);
  EXPECT_EQ(alice.State(), 1);
  alice.SetFailing("write-secure", false);
  const Bytes cipher = alice.Connect().LocalEncrypt(plain).value();
  EXPECT_EQ(alice.CheckIdentity(), 0);
  // The restart proves that the repeated activation did reach storage.
  alice.Restart();
  EXPECT_EQ(alice.LocalDecrypt(cipher).value(), plain);
}

/// A small tmpfs over a device's folder of files, for as long as it lives.
class SmallFolder {
 public:
  // Mounting hides whatever the folder held, so this has to come before the device writes its
  // files. Without root or the needed capability nothing is mounted and no error is thrown;
  // callers must ask mounted().
  SmallFolder(const Device& device, const std::string& size) : path_(device.folder.Path("files").value()) {
    const std::string options = "size=" + size + ",mode=0700";
    mounted_ = geteuid() == 0 && mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFolder() {
    // A lazy unmount succeeds even while a process still has files open there.
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

TEST_F(LifeCycle, AnswersWhoseKeysCannotBeStoredFail) {
  // The ACL is made while storage still works, since the application key request below needs it.
  const Bytes acl = alice.Connect().CreateAcl({});
  alice.SetFailing("write-files", true);
  const struct {
    const char* name;
    std::function<Reply()> fetch;
  } answers[] = {
      {"session key", [&] { return alice.Receive(alice.AnswerTo(alice.SessionKeyRequest("chat"))); }},
      {"organisation key", [&] { return alice.Receive(alice.AnswerTo(alice.OrgKeyRequest("org"))); }},
      {"application key",
       [&] { return alice.ReceiveForApplication("apply_key", alice.AnswerTo(alice.ApplyKeyRequest(acl))); }},
      {"certificates",
       [&] { return alice.Call("lib_so_apply_ECC_key_response", {alice.AnswerTo(alice.CertRequest())}); }},
      {"channel", [&] { return alice.Receive(alice.AnswerTo(alice.ChannelRequest())); }},
  };
  // Each entry makes its own request and hands over a fresh answer, so -1 stands for the failed
  // write and not for an answer used twice.
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.name);
    EXPECT_EQ(answer.fetch().code, -1);
  }
  // Writes are still failing here, yet the device goes on encrypting and making heads.
  EXPECT_EQ(alice.TalkEncrypt("chat", plain).code, 0);
  EXPECT_EQ(alice.MakeHead(1, acl).code, 0);
}

TEST_F(LifeCycle, AFullFolderFailsTheAnswerThatOverfillsIt) {
  // Each file takes a page: the channel record and the ULPK fill eight KiB.
  for (const auto& [size, fills] : {std::pair("8k", "session key"), std::pair("4k", "channel")}) {
    SCOPED_TRACE(size);
    Device device(centre, std::string("40") + size[0]);
    // Declared after the device, the mount is destroyed before it, so the folder is uncovered by
    // the time the device goes.
    const SmallFolder folder(device, size);
    if (!folder.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root and CAP_SYS_ADMIN";
    // Activation fits at either size because its record goes to the secure folder, outside the
    // mount.
    device.Activate();
    const Reply channel = device.Receive(device.AnswerTo(device.ChannelRequest()));
    if (std::string(fills) == "channel") {
      EXPECT_EQ(channel.code, -1);
      continue;
    }
    EXPECT_EQ(channel.code, 0);
    // With 8 KiB the channel record and the ULPK take both pages and the session key finds none.
    // With 4 KiB the channel record takes the one page, so the ULPK already makes the channel
    // answer fail.
    EXPECT_EQ(device.Receive(device.AnswerTo(device.SessionKeyRequest("chat"))).code, -1);
  }
}

TEST_F(LifeCycle, AFailedOrDamagedReadCostsNothingThatIsStored) {
  const Bytes cipher = alice.Connect().LocalEncrypt(plain).value();
  const auto storage = alice.Storage();
  alice.SetFailing("read-secure", true);
  alice.Restart();
  EXPECT_EQ(alice.State(), 1);
  alice.SetFailing("read-secure", false);

  for (const auto& [name, state] : {std::pair(kDeviceRecord, 1), std::pair(kChannelRecord, 2)}) {
    const std::string good = storage.at(name);
    // The damage covers text that is too long, cut at the front, holding a foreign character,
    // altered in its first bytes, empty, and far beyond a record's size.
    for (const std::string& text : {good + "AAAA", good.substr(4), "-" + good.substr(1),
                                    "AAAA" + good.substr(4), std::string(), std::string(9999, 'A')}) {
      alice.folder.Write(name, text);
      alice.Restart();
      EXPECT_EQ(alice.State(), state) << name << " " << text.substr(0, 8);
      // An unreadable record is left as it was found, not replaced by a fresh one, so restoring
      // the good text is enough to recover.
      EXPECT_EQ(alice.folder.Read(name), text);
    }
    // The device record must be good again before the channel's turn, or the state would stay at 1
    // instead of 2.
    alice.folder.Write(name, good);
  }
  EXPECT_EQ(alice.Storage(), storage);
  alice.Restart();
  EXPECT_EQ(alice.LocalDecrypt(cipher).value(), plain);
}

TEST_F(LifeCycle, TheHostDestroysADeviceEvenWhenStorageFails) {
  bob.Connect();
  EXPECT_EQ(bob.Call("lib_so_destroy", {2, Bytes{3}, Out(52)}).code, -502);
  EXPECT_EQ(bob.Call("lib_so_destroy", {2, Bytes{1}, Out(52)}).code, -515);
  const Reply remote = bob.Call("lib_so_destroy", {2, centre.DestroyCommand(1002).value(), Out(52)});
  // Byte 31 of the message repeats the first argument of the call: 2 for a command from the
  // centre, 1 for the host's own decision.
  EXPECT_EQ(remote.value().at(31), 2);
  EXPECT_EQ(bob.State(), 4);

  alice.Connect().SetFailing("write-files", true);
  const Reply local = alice.Call("lib_so_destroy", {1, Bytes(), Out(52)});
  // The failed write is reported, but the message is still produced and the device refuses work
  // from then on.
  EXPECT_EQ(local.code, -1);
  EXPECT_EQ(local.outputs[0].at(31), 1);
  EXPECT_EQ(alice.TalkEncrypt("chat", plain).code, -510);
}

TEST_F(LifeCycle, EveryAnswerOfTheCentreCanDestroyTheDevice) {
  using Exchange = std::function<Reply(Device&, const Bytes& acl)>;
  const Exchange exchanges[] = {
      [](Device& d, const Bytes&) { return d.Receive(d.AnswerTo(d.ActivationRequest())); },
      [](Device& d, const Bytes&) { return d.Receive(d.AnswerTo(d.ChannelRequest())); },
      [](Device& d, const Bytes&) { return d.Receive(d.AnswerTo(d.OrgKeyRequest("org"))); },
      [](Device& d, const Bytes&) {
        return d.ReceiveForApplication("create_key", d.AnswerTo(d.CreateKeyRequest({})));
      },
      [](Device& d, const Bytes& acl) {
        return d.ReceiveForApplication("apply_key", d.AnswerTo(d.ApplyKeyRequest(acl)));
      },
      [](Device& d, const Bytes& acl) {
        return d.ReceiveForApplication("update_ACL", d.AnswerTo(d.UpdateAclRequest(acl, {})));
      },
      [](Device& d, const Bytes&) {
        return d.Call("lib_so_apply_ECC_key_response", {d.AnswerTo(d.CertRequest())});
      },
  };
  int uid = 3000;
  for (const Exchange& exchange : exchanges) {
    SCOPED_TRACE(++uid);
    centre.SetStatus(1);
    Device device(centre, std::to_string(uid));
    // The device connects and makes its ACL under status 1, as several exchanges need both. Status
    // 3 then turns the answer to the next request into a destruction, which is final, so each
    // exchange gets a new device.
    const Bytes acl = device.Connect().CreateAcl({});
    centre.SetStatus(3);
    const Reply reply = exchange(device, acl);
    EXPECT_EQ(reply.code, -510);
    // Where the reply has outputs, the last one is the message that the centre must accept.
    if (!reply.outputs.empty()) {
      EXPECT_EQ(centre.Answer(reply.outputs.back()).code, 0);
    }
    EXPECT_THAT(device.Reports(), ElementsAre(-510));
    EXPECT_EQ(device.MakeHead(3).code, -510);
  }
}

TEST_F(LifeCycle, AnswersUnderThePreviousChannelKeysAreStillRead) {
  const Bytes answer = alice.Connect().AnswerTo(alice.SessionKeyRequest("chat"));
  alice.OpenChannel();
  EXPECT_EQ(alice.Receive(answer).code, 0);

  const Bytes older = alice.AnswerTo(alice.SessionKeyRequest("other"));
  alice.OpenChannel();
  alice.OpenChannel();
  // One earlier set of channel keys is kept: an answer survives one reopening of the channel, but
  // not two.
  EXPECT_EQ(alice.Receive(older).code, -551);
  // A restarted device has asked nothing.
  const Bytes before_restart = alice.AnswerTo(alice.SessionKeyRequest("chat"));
  alice.Restart();
  EXPECT_EQ(alice.Receive(before_restart).code, -559);
}

}  // namespace
}  // namespace library_test
