/*
 * Checks how the XML file of switches and the JSON file of devices are read, written and kept when
 * something fails. Tests usually point a store at a temporary folder first, because that path
 * decides which file the later calls use; for UserConfig it also writes the defaults when no file
 * is there. Results are read back through the store and also past it, with SwitchesIn, folder.Read
 * or a second UserConfig that plays the restarted program.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "Utils/SysInfo/system_info.h"
#include "Utils/user_config.h"
#include "Utils/user_persistent_data.h"
#include "base/file_util.h"
#include "testing/child_process.h"
#include "testing/paths.h"
#include "testing/temp_dir.h"

namespace {

using namespace OVRTCMediaSdk;

constexpr char kConfigFile[] = "\\app_cfg.xml";
constexpr char kDeviceFile[] = "\\preferences.conf";

// Reads the file with Python's own XML parser, so a malformed file cannot pass unnoticed. The
// switches come out in file order as "tag=text", parted by spaces.
std::string SwitchesIn(const base::FilePath& file) {
  return test_support::RunCommand(
             {test_support::kPython, "-c",
              "import sys, xml.etree.ElementTree as t\n"
              "print(*(f'{e.tag}={e.text}' for e in t.parse(sys.argv[1]).find('user_preference')), end='')",
              file.value()})
      .output;
}

TEST(Preferences, WithoutAReadableFileSwitchesReadTrueAndWritesFail) {
  const base::FilePath beside_program(GetExePath() + kConfigFile);
  // Only if the file is absent now does its absence at the end prove that the failed writes did
  // not create it.
  ASSERT_FALSE(base::PathExists(beside_program)) << "left by an earlier run: " << beside_program.value();
  const test_support::TempDir folder;
  UserConfig broken;
  broken.SetConfigFilePath(folder.path().value());
  // Written after the path is set, so the cut-off text replaces any defaults put there.
  folder.Write(kConfigFile, "<Config><user_pre");

  // The first store was given no folder, the second has a file that cannot be parsed; both must
  // answer alike.
  for (UserConfig* config : {UserConfig::getInstance(), &broken}) {
    EXPECT_TRUE(config->GetUserPerferenceValue("enableAecDump"));
    EXPECT_TRUE(config->GetUserPerferenceValue("first_use_apply_talk"));
    EXPECT_EQ(config->GetUserPerferenceValueStr("mirror"), "");
    EXPECT_FALSE(config->SetUserPerference("first_use_apply_talk", false));
  }
  EXPECT_FALSE(base::PathExists(beside_program));
  EXPECT_EQ(folder.Read(kConfigFile), "<Config><user_pre");
}

TEST(Preferences, TheFolderGetsTheDefaultsAndKeepsWhatIsWritten) {
  const test_support::TempDir folder;
  UserConfig config;
  config.SetConfigFilePath(folder.path().value());
  const base::FilePath file = folder.Path(kConfigFile);
  EXPECT_EQ(SwitchesIn(file),
            "audio=true video=true beautifier=true enableAecDump=false show_setting_pop=false "
            "full_time_employee=false mirror=true");
  EXPECT_FALSE(config.GetUserPerferenceValue("enableAecDump"));
  EXPECT_TRUE(config.GetUserPerferenceValue("mirror"));
  // The defaults lack this switch. It reads false from a good file, but true when there is no
  // readable one.
  EXPECT_FALSE(config.GetUserPerferenceValue("first_use_apply_talk"));

  EXPECT_TRUE(config.SetUserPerference("mirror", false));
  EXPECT_TRUE(config.SetUserPerference("first_use_apply_talk", false));
  EXPECT_EQ(config.GetUserPerferenceValueStr("first_use_apply_talk"), "false");
  // A new object on the same folder must take over the existing file and not write the defaults
  // again.
  UserConfig restarted;
  restarted.SetConfigFilePath(folder.path().value());
  EXPECT_FALSE(restarted.GetUserPerferenceValue("mirror"));
  EXPECT_EQ(SwitchesIn(file),
            "audio=true video=true beautifier=true enableAecDump=false show_setting_pop=false "
            "full_time_employee=false mirror=false first_use_apply_talk=false");
}

TEST(Preferences, SavingOneDeviceKeepsTheRestOfTheFile) {
  const test_support::TempDir folder;
  UserPersistentData devices;
  devices.SetPreferencesPath(folder.path().value());
  EXPECT_EQ(devices.LoadPreferences(kMediaDeviceCamera), "");

  folder.Write(kDeviceFile, R"({"AudioOutputDevid": 5, "other": true})");
  // A device id that is not text reads as empty, yet the save below must keep the 5.
  EXPECT_EQ(devices.LoadPreferences(kMediaDeviceAudioOutput), "");
  EXPECT_TRUE(devices.SavePreferences(kMediaDeviceCamera, "c1"));
  // The keys are sorted by character code, which puts capitals before "other".
  EXPECT_EQ(folder.Read(kDeviceFile),
            "{\n    \"AudioOutputDevid\": 5,\n    \"VideoDevid\": \"c1\",\n    \"other\": true\n}");

  // A file that cannot be parsed is started afresh and does not block the save.
  folder.Write(kDeviceFile, "[1,");
  EXPECT_TRUE(devices.SavePreferences(kMediaDeviceAudioInput, "m1"));
  EXPECT_EQ(devices.LoadPreferences(kMediaDeviceAudioInput), "m1");
}

// Masks out the file type, so a regular file with mode 0100600 gives 0600. A failed stat gives 0,
// which matches neither tested mode.
mode_t ModeOf(const base::FilePath& file) {
  struct stat status {};
  return ::stat(file.value().c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(Preferences, AFileThatTheUserClosedStaysClosedAfterASave) {
  const test_support::TempDir folder;
  UserConfig config;
  config.SetConfigFilePath(folder.path().value());
  UserPersistentData devices;
  devices.SetPreferencesPath(folder.path().value());
  // Creates the device file, which must exist before its mode can be changed.
  ASSERT_TRUE(devices.SavePreferences("m", "s", "c"));
  for (const mode_t mode : {0600, 0640}) {
    for (const char* file : {kConfigFile, kDeviceFile}) ::chmod(folder.Path(file).value().c_str(), mode);
    // The switch is true in the first round and false in the second, so the value read at the end
    // can come only from the last save.
    EXPECT_TRUE(config.SetUserPerference("mirror", mode == 0600));
    EXPECT_TRUE(devices.SavePreferences(kMediaDeviceCamera, std::to_string(mode)));
    for (const char* file : {kConfigFile, kDeviceFile}) EXPECT_EQ(ModeOf(folder.Path(file)), mode) << file;
  }
  EXPECT_FALSE(config.GetUserPerferenceValue("mirror"));
  // The octal 0640 is stored as the decimal text "416".
  EXPECT_EQ(devices.LoadPreferences(kMediaDeviceCamera), std::to_string(0640));
}

TEST(Preferences, AFailedSaveIsReported) {
  const test_support::TempDir folder;
  UserConfig config;
  // The folder does not exist, and a save has to report that.
  config.SetConfigFilePath(folder.Path("missing").value());
  EXPECT_FALSE(config.SetUserPerference("mirror", false));
  UserPersistentData devices;
  devices.SetPreferencesPath(folder.Path("missing").value());
  EXPECT_FALSE(devices.SavePreferences("m", "s", "c"));
}

}  // namespace
