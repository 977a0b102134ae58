#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include "application/port_window.h"
#include "base/file_util.h"
#include "base/strings.h"
#include "testing/child_process.h"
#include "testing/local_server.h"
#include "testing/paths.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"
#include "testing/users.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

std::string ReadSource(const std::string& relative) {
  std::string text;
  base::ReadFileToString(base::FilePath(test_support::SourcePath(relative)), &text);
  return text;
}

std::string Succeed(const std::vector<std::string>& command, const std::string& input = "") {
  const auto result = test_support::RunCommand(command, input, {{}, "/", true});
  EXPECT_EQ(result.exit_code, 0) << base::JoinStrings(command, " ") << '\n' << input << result.output;
  return result.output;
}

class InstalledTree : public testing::Test {
 protected:
  explicit InstalledTree(std::initializer_list<const char*> components = {"runtime", "development"}) {
    for (const char* component : components) {
      Succeed({"cmake", "--install", test_support::BinPath(".."), "--prefix", Path("first"), "--component",
               component});
    }
    fs::rename(Path("first"), tree_);
  }

  std::string Path(const std::string& name) const { return folder_.Path(name).value(); }

  /// Configures a host project against the tree, and builds it if that succeeds; gives the configure's exit
  /// code, and its output in `output` when asked for.
  int BuildHost(const std::string& project, std::vector<std::string> arguments = {},
                std::vector<std::string> environment = {}, std::string* output = nullptr) {
    fs::remove_all(Path("build"));
    std::vector<std::string> command = {"cmake",       "-S", project, "-B",
                                        Path("build"), "-G", "Ninja", "-DCMAKE_PREFIX_PATH=" + tree_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto result = test_support::RunCommand(command, "", {std::move(environment), "/", true});
    if (output) *output = result.output;
    if (result.exit_code == 0) Succeed({"cmake", "--build", Path("build")});
    return result.exit_code;
  }

  test_support::TempDir folder_;
  const std::string tree_ = Path("moved");

 private:
  // Without one, the hosts' sound and windows make their runtime folders in the temporary folder, where they
  // outlive the test.
  const test_support::TempDir runtime_;
  const test_support::ScopedEnv runtime_variable_{"XDG_RUNTIME_DIR", runtime_.path().value()};
};

class RuntimeTree : public InstalledTree {
 protected:
  RuntimeTree() : InstalledTree({"runtime"}) {}
};

class TreeWithStandins : public InstalledTree {
 protected:
  TreeWithStandins() : InstalledTree({"runtime", "development", "standins"}) {}
};

TEST_F(InstalledTree, AnOutsideHostBuildsAgainstItAndRunsWithoutPrivileges) {
  if (::geteuid() == 0) {
    if (const auto why = test_support::WhyNoProcessCanRunAs(test_support::kNobody); !why.empty())
      GTEST_SKIP() << why;
  }
  Succeed({"cmake", "-S", test_support::SourcePath("embedding/example"), "-B", Path("build"), "-G", "Ninja",
           "-DCMAKE_PREFIX_PATH=" + tree_});
  Succeed({"cmake", "--build", Path("build"), "--target", "install"});

  fs::permissions(folder_.path().value(), fs::perms::all);
  const std::string launcher = tree_ + "/bin/sarvane";
  std::vector<std::string> command = {"env", "HOME=" + folder_.path().value(), launcher};
  if (::geteuid() == 0)
    command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  const std::string output = Succeed(command);

  EXPECT_THAT(output, HasSubstr("version " + folder_.Read("moved/version")));
  EXPECT_THAT(output,
              HasSubstr("launcher " + base::ToUpperASCII(Succeed({"md5sum", launcher}).substr(0, 32))));
  EXPECT_THAT(output, HasSubstr("device " + folder_.Read(".example/userdata/palvex.data") + "\n"));
  // As the page has it: the version on standard error, and each line of the log on standard output.
  // The version file ends with its newline.
  EXPECT_THAT(output, testing::ContainsRegex("ERROR:path_helper_linux.cpp\\([0-9]+\\)] ver = " +
                                             folder_.Read("moved/version")));
  const auto printed = test_support::RunCommand({launcher, "an argument"}, "",
                                                {{"HOME=" + folder_.path().value()}, "/", false});
  const std::string time = "\\[[0-9]+ [0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2}] ";
  std::string lines = "(^|\n)";
  for (const std::string& line :
       {std::string("={33}"), std::string("argc = 2"), " argc\\[0] = " + launcher,
        std::string(" argc\\[1] = an argument"), std::string(" s = an argument"), std::string(" -{33}")}) {
    lines += time + line + "\n";
  }
  EXPECT_THAT(printed.output, testing::ContainsRegex(lines));
  EXPECT_THAT(printed.output, testing::Not(HasSubstr("ver = ")));
}

// The host names one target and nothing that it depends on; md5sum is the oracle.
TEST_F(InstalledTree, AHostLinkingOneTargetBuildsAndRuns) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/one_target")), 0);
  const std::string text = "one target";
  const std::string expected = Succeed({"md5sum"}, text).substr(0, 32);
  EXPECT_EQ(Succeed({Path("build/digest"), text}), base::ToUpperASCII(expected) + "\n");
}

// A README's example is the program that these tests build, word for word.
TEST(Readmes, ShowTheProgramsThatTheTestsBuild) {
  const std::pair<const char*, const char*> pages[] = {
      {"README.md", "embedding/one_target/digest.cpp"},
      {"launcher/README.md", "embedding/example/host.cpp"},
      {"OrvisaUISDK/README.md", "embedding/meeting/meeting_host.cpp"},
      {"rtcsdk/README.md", "embedding/rtc_log/rtc_log.cpp"},
      {"patchcore/README.md", "embedding/updater/updater.cpp"},
      {"patchcore/README.md", "embedding/updater/CMakeLists.txt"},
      {"palvexsdk/README.md", "embedding/device/device_host.cpp"},
      {"wirehub/README.md", "embedding/bus/bus_host.cpp"},
      {"cipherkit/README.md", "embedding/cipher/cipher_host.cpp"},
      {"quibop/README.md", "embedding/extensions/extension_host.cpp"},
      {"corlix/README.md", "embedding/telemetry/telemetry_host.cpp"},
      {"rtcsdk/README.md", "embedding/rtc_session/rtc_session.cpp"},
  };
  for (const auto& [page, program] : pages) {
    const std::string code = ReadSource(program);
    ASSERT_FALSE(code.empty()) << program;
    const std::string page_text = ReadSource(page);
    EXPECT_THAT(page_text, HasSubstr("\n" + code + "```")) << page << " and " << program;
    // A host sees only the page: it names each target that the program links, even where it links the
    // program's lines too.
    const std::string lines = ReadSource(fs::path(program).replace_filename("CMakeLists.txt").string());
    const std::regex target(R"(Sarvane::\w+)");
    for (std::sregex_iterator it(lines.begin(), lines.end(), target), end; it != end; ++it) {
      EXPECT_THAT(page_text, HasSubstr('`' + (*it)[0].str() + '`')) << page << " and " << program;
    }
    // Nor does the tree hold the program's own headers: the page links those.
    const std::regex own_header(R"re(#include "([^"]+)")re");
    for (std::sregex_iterator it(code.begin(), code.end(), own_header), end; it != end; ++it) {
      const std::string header = (*it)[1].str();
      bool installed = false;
      for (const char* parent : {".", "standins"}) {
        for (const fs::path& library : fs::directory_iterator(test_support::SourcePath(parent)))
          installed = installed || fs::is_regular_file(library / "include" / header);
      }
      EXPECT_TRUE(installed || page_text.find(header + ")") != std::string::npos)
          << page << " includes " << header;
    }
  }
}

// The RTC SDK's page outlines a session that needs the local media server: it compiles against the tree,
// and each call and setting that it shows is one that the tests' participant makes.
TEST_F(InstalledTree, TheRtcSessionOutlineCompilesAndMakesTheCallsOfTheTestsParticipant) {
  EXPECT_EQ(BuildHost(test_support::SourcePath("embedding/rtc_session")), 0);
  const std::string outline = ReadSource("embedding/rtc_session/rtc_session.cpp");
  const std::string participant =
      ReadSource("rtcsdk/tests/support/participant.cpp") + ReadSource("rtcsdk/tests/support/event_log.cpp");
  int names = 0;
  const std::regex name(R"re((?:->|\.|new )(\w+)\(|"(\w+)")re");
  for (std::sregex_iterator it(outline.begin(), outline.end(), name), end; it != end; ++it, ++names) {
    const bool call = (*it)[1].matched;
    const std::string word = call ? (*it)[1].str() + '(' : '"' + (*it)[2].str() + '"';
    EXPECT_THAT(participant, HasSubstr(word));
  }
  EXPECT_GE(names, 30);
}

// Every target that a library's page names is one that the installed package gives, with the stand-ins, and
// every page names the one that its host links.
TEST_F(TreeWithStandins, EachLibrarysPageNamesTheTargetThatItsHostLinks) {
  const std::pair<const char*, const char*> pages[] = {
      {"base", "launcher"},        {"launcher", "launcher"}, {"OrvisaUISDK", "OrvisaUISDK"},
      {"rtcsdk", "ovrtcmediasdk"}, {"wirehub", "wirehub"},   {"cipherkit", "cipherkit"},
      {"quibop", "extbridge"},     {"corlix", "corlix"},     {"palvexsdk", "Palvex_SDK_UOS"},
      {"patchcore", "patchcore"},
  };
  std::string checks;
  const std::regex target(R"(Sarvane::(\w+))");
  for (const auto& [folder, own] : pages) {
    const std::string page = ReadSource(std::string(folder) + "/README.md");
    EXPECT_THAT(page, HasSubstr("`Sarvane::" + std::string(own) + '`')) << folder;
    for (std::sregex_iterator it(page.begin(), page.end(), target), end; it != end; ++it) {
      checks += "if(NOT TARGET " + (*it)[0].str() + ")\n  message(FATAL_ERROR \"" + folder + " names " +
                (*it)[0].str() + "\")\nendif()\n";
    }
  }
  folder_.Write(
      "targets/CMakeLists.txt",
      "cmake_minimum_required(VERSION 3.16)\nproject(Targets CXX)\nfind_package(Sarvane 1.0 REQUIRED)\n" +
          checks);
  std::string output;
  EXPECT_EQ(BuildHost(Path("targets"), {}, {}, &output), 0) << output;
}

// The updater library's example brings its own Qt and compares digests as md5sum writes them.
TEST_F(InstalledTree, TheUpdaterExampleChecksAPackageAgainstMd5sum) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/updater")), 0);
  folder_.Write("package.zip", "the package");
  const std::string digest = Succeed({"md5sum", Path("package.zip")}).substr(0, 32);
  const std::pair<std::string, std::string> cases[] = {
      {digest, "intact\n"}, {base::ToUpperASCII(digest), "intact\n"}, {std::string(32, '0'), "changed\n"}};
  for (const auto& [expected, verdict] : cases) {
    const auto result =
        test_support::RunCommand({Path("build/updater"), "-package", Path("package.zip"), "-md5", expected},
                                 "", {{"XDG_DATA_HOME=" + Path("data")}, "/", false});
    EXPECT_EQ(result.output, verdict) << expected;
    EXPECT_EQ(result.exit_code, verdict == "intact\n" ? 0 : 3) << expected;
  }
}

// The RTC SDK's example logs to the folder it names, which the call makes with its parents, and not to
// standard error.
TEST_F(InstalledTree, TheRtcExampleLogsToTheFolderItNames) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/rtc_log")), 0);
  const std::pair<std::string, std::string> cases[] = {{Path("rtc logs/today"), "rtc logs/today"},
                                                       {"relative/rtc logs", "relative/rtc logs"}};
  for (const auto& [named, made] : cases) {
    const auto result =
        test_support::RunCommand({Path("build/rtc_log"), named}, "", {{}, folder_.path().value(), true});
    EXPECT_EQ(result.exit_code, 0) << named;
    EXPECT_EQ(result.output, "engine ready\n") << named;
    std::string logged;
    for (const fs::path& file : fs::directory_iterator(Path(made))) {
      if (base::StartsWith(file.filename().string(), "orvisa-"))
        logged += folder_.Read(made + "/" + file.filename().string());
    }
    EXPECT_THAT(logged, HasSubstr("rtc config")) << named;
  }
}

// The telemetry library's example, with no host services, writes its record to the local log only.
TEST_F(InstalledTree, TheTelemetryExampleWritesItsRecordToTheLocalLog) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/telemetry")), 0);
  EXPECT_EQ(Succeed({Path("build/telemetry_host"), Path("logs")}), "recorded\n");
  std::string logged;
  for (const fs::path& file : fs::directory_iterator(Path("logs"))) {
    EXPECT_EQ(file.extension(), ".pendrel");
    logged += folder_.Read("logs/" + file.filename().string());
  }
  EXPECT_THAT(logged, HasSubstr(R"("category":"local")"));
  EXPECT_THAT(logged, HasSubstr(R"(\"eventId\":\"65505\")"));
  EXPECT_THAT(logged, HasSubstr(R"(\"args_kind\":\"text\")"));
}

// The device-management library's example activates against the local server and answers both questions
// from the policy that it pulled, while the library's own lines go to standard output, as its page says. The
// host's standard error hears only the host, even where no `lshw` is found, and its working directory gets
// nothing.
TEST_F(InstalledTree, TheDeviceExampleActivatesAndAnswersFromThePolicy) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/device")), 0);
  test_support::LocalServer server("device_management");
  server.Order("publish", {{"body", {{"type", "SENSITIVE_WORDS"}, {"words", {"", "secret"}}}}});
  server.Order("publish",
               {{"body",
                 {{"type", "APP_CONFIG"},
                  {"wrappingConf", {{"windowsWrappConf", {{"watermark", {{"fontSize", 14}}}}}}}}}});
  fs::create_directories(Path("work"));
  fs::create_directories(Path("no tools"));
  enum class Stream { kErrors, kOutput };
  const auto run = [&](const std::string& data, const std::string& message, Stream stream,
                       std::vector<std::string> environment = {}) {
    fs::create_directories(Path(data));
    environment.insert(environment.end(), {"SSL_CERT_FILE=" + server.ca_file(), "no_proxy=*"});
    const char* const kept =
        stream == Stream::kErrors ? "\"$0\" \"$@\" 2>&1 >/dev/null" : "exec \"$0\" \"$@\"";
    return test_support::RunCommand({"/bin/sh", "-c", kept, Path("build/device_host"), Path(data),
                                     "127.0.0.1", std::to_string(server.port()), "token", message},
                                    "", {environment, Path("work"), false});
  };
  const auto answered = run("data", "a secret plan", Stream::kErrors, {"PATH=" + Path("no tools")});
  EXPECT_EQ(answered.exit_code, 0) << answered.output;
  EXPECT_THAT(answered.output,
              testing::MatchesRegex("((activation|pull) [0-9]+ [a-z ]+\n)+refused\n"
                                    "watermark \\{\"watermark\":\\{\"fontSize\":14[^\n]*\n"));
  EXPECT_THAT(answered.output, HasSubstr("activation 1 active successful\n"));
  EXPECT_THAT(run("data", "plain words", Stream::kErrors).output, HasSubstr("\nsent\n"));
  EXPECT_THAT(run("other data", "plain words", Stream::kOutput).output, HasSubstr("getCpuInfo "));
  EXPECT_TRUE(fs::is_empty(Path("work")));
  EXPECT_TRUE(fs::is_regular_file(Path("data/PalvexSDK.log")));
}

// The service bus's example: the host in one process, the invoker in another, on the ports of the window.
TEST_F(InstalledTree, TheBusExampleCallsAServiceInAnotherProcess) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/bus")), 0);
  const wirehub_test::PortWindow ports;
  const std::string port = std::to_string(ports.first());
  test_support::ChildProcess host({Path("build/bus_host"), "host", port});
  ASSERT_EQ(host.ReadLine(), "listening " + port);
  EXPECT_EQ(Succeed({Path("build/bus_host"), "invoker", port}), "[\"a.txt\",\"b.txt\"]\n");
  host.CloseInput();
  EXPECT_EQ(host.Wait(), 0);
}

// The extension framework's example, installed beside the extensions, loads the bridge's navigator item.
TEST_F(InstalledTree, TheExtensionExampleLoadsTheNavigatorItemBesideIt) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/extensions")), 0);
  Succeed({"cmake", "--build", Path("build"), "--target", "install"});
  const auto result = test_support::RunCommand({tree_ + "/bin/extension_host"}, "", {{}, "/", false});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("\nforms\nen_US Forms\nzh_CN \xE8\xA1\xA8\xE5\x8D\x95\n"));
}

// The hosts declare the classes from their documentation, so the libraries must define what they declare,
// bodies of the callbacks that need no override and type information included, and keep to the size that
// the host allots.
TEST_F(InstalledTree, HostsWithTheirOwnDeclarationsLinkAndRun) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/own_declarations")), 0);
  EXPECT_EQ(Succeed({Path("build/json_host")}), "kept 7 {\"name\":\"host\",\"count\":7} 0\n");
  EXPECT_EQ(Succeed({Path("build/callbacks_host")}), "heard 1 typed\n");
}

// The host gives the meeting host as text, as its documentation declares the record, and is handed back the
// number that the text holds, or 0 for a text that is no whole number. One host includes our header, the
// other declares the record and the facade itself: both must see three texts in a row.
TEST_F(InstalledTree, TheReserveDialogHandsTheHostsTextBackAsANumber) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/reserve_dialog")), 0);
  const std::size_t text = sizeof(std::string);
  const std::string layout = "layout " + std::to_string(3 * text) + " 0 " + std::to_string(text) + ' ' +
                             std::to_string(2 * text) + '\n';
  for (const char* host : {"reserve_host", "reserve_host_own"}) {
    const std::string output = Succeed({"env", "QT_QPA_PLATFORM=offscreen", Path("build/") + host,
                                        folder_.path().value(), "42", "4.2", "-7"});
    EXPECT_THAT(output, HasSubstr(layout)) << host;
    EXPECT_THAT(output, HasSubstr("17 482 913 605 42\n17 482 913 605 0\n17 482 913 605 -7\n")) << host;
  }
}

// Two hosts call each other through the local meeting server. Each is told of the other's stream with the
// participant before the stream type, as the host's interface declares them.
TEST_F(InstalledTree, ACallTellsTheHostThePeersParticipantBeforeItsStreamType) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/call")), 0);
  test_support::LocalServer server("meeting");
  const std::pair<std::string, std::string> sides[] = {{"m1", "peer"}, {"peer", "m1"}};
  std::vector<std::unique_ptr<test_support::ChildProcess>> hosts;
  for (const auto& [member, peer] : sides) {
    const std::string home = Path(member);
    fs::create_directories(home);
    test_support::ProcessOptions options{{"HOME=" + home, "SSL_CERT_FILE=" + server.ca_file(),
                                          "TAUREL_ICE=loopback", "QT_QPA_PLATFORM=offscreen",
                                          "TAUREL_DEVICES=camera:color=2040e0,size=320x180,fps=10;speaker"}};
    hosts.push_back(std::make_unique<test_support::ChildProcess>(
        std::vector<std::string>{Path("build/call_host"), home, server.facts().at("domain"),
                                 server.facts().at("token"), "meeting-1", member, "user-" + member,
                                 "user-" + peer},
        std::move(options)));
  }
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    std::optional<std::string> line;
    while ((line = hosts[i]->ReadLine()) && *line != "ready" && *line != "no stream") {
    }
    std::string heard = line.value_or("nothing");
    for (int argument = 0; argument < 4 && line == "ready"; ++argument)
      heard += '|' + hosts[i]->ReadLine().value_or("");
    const auto& [member, peer] = sides[i];
    EXPECT_EQ(heard, "ready|meeting-1|user-" + peer + '|' + peer + "|main") << member;
  }
  for (const auto& host : hosts) {
    host->CloseInput();
    EXPECT_EQ(host->Wait(), 0);
  }
}

// A host in C declares the cipher library's step routines from their documentation and runs each table of
// its cases in a process of its own, which prints "ok" when all of them hold.
TEST_F(InstalledTree, ACHostCallsTheCipherRoutinesWithTheArgumentsTheyAreDocumentedWith) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/cipher_routines")), 0);
  for (const char* table :
       {"key_index", "identifiers", "id_list", "heads", "envelopes", "lists", "exchange", "storage"}) {
    const auto result = test_support::RunCommand({Path("build/routines_host"), table}, "", {{}, "/", true});
    EXPECT_EQ(result.exit_code, 0) << table;
    EXPECT_EQ(result.output, "ok\n") << table;
  }
}

TEST_F(InstalledTree, OnlyTheSameMajorVersionIsFound) {
  const std::pair<std::string, bool> requests[] = {
      {"1.0", true}, {"1", true}, {"0.9", false}, {"2.0", false}};
  for (const auto& [version, found] : requests) {
    const std::string project = "cmake_minimum_required(VERSION 3.16)\nproject(Asks CXX)\n";
    folder_.Write("asks/CMakeLists.txt", project + "find_package(Sarvane " + version + " REQUIRED)\n");
    EXPECT_EQ(BuildHost(Path("asks")) == 0, found) << version;
  }
}

// A host names the libraries that it uses, by target or by the top README's label, and needs only what their
// headers need. The tree holds no stand-ins, so keycentre is missing too; a name that is no component says
// which there are.
TEST_F(InstalledTree, EachComponentAsksOnlyForWhatItsOwnHeadersNeed) {
  struct Case {
    const char* request;
    const char* hidden;  ///< "TinyXML" or "nlohmann_json"
    const char* target;  ///< what the program links
    const char* program;
    const char* outcome;  ///< what the program prints, or what the failed configure says
  };
  const Case cases[] = {
      {"COMPONENTS wirehub", "TinyXML", "wirehub",
       "#include <iostream>\n#include \"wirehub/wirehub.h\"\n"
       "int main() { std::cout << InitWireHubRuntime(nullptr); }\n",
       "1"},
      {"COMPONENTS cipherkit", "nlohmann_json", "cipherkit",
       "#include <iostream>\n#include \"cipherkit/logging.h\"\n"
       "int main() { int err = 0; std::cout << lib_so_log_output_level_set(9, &err) << ' ' << err; }\n",
       "-1 -504"},
      {"COMPONENTS wirehub patchcore", "TinyXML", nullptr, nullptr,
       "component patchcore needs TinyXML, which pkg-config does not find"},
      {"COMPONENTS ovrtcmediasdk", "nlohmann_json", nullptr, nullptr,
       "component ovrtcmediasdk needs nlohmann_json, which find_package does not find"},
      {"COMPONENTS rtcsdk palvex", "", "ovrtcmediasdk",
       "#include <iostream>\n#include \"rtcsdk/uuid.h\"\n"
       "int main() { std::cout << GenerateSdkUUid::GetInstance()->GetUUid().size(); }\n",
       "36"},
      {"COMPONENTS meeting quibop", "", "extbridge", "int main() {}\n", ""},
      // The launcher carries base: a program gets its headers and inline parts, a host library the rest.
      {"COMPONENTS base", "", "launcher",
       "#include <iostream>\n#include \"base/wire_bytes.h\"\n"
       "int main() { const unsigned char bytes[] = {1, 2}; std::cout << base::LoadBigEndian(bytes, 2); }\n",
       "258"},
      {"COMPONENTS rtcsdk", "nlohmann_json", nullptr, nullptr,
       "component rtcsdk needs nlohmann_json, which find_package does not find"},
      {"COMPONENTS bogus", "", nullptr, nullptr,
       "component bogus is none of this package's, which are base, cipherkit, corlix, extbridge, keycentre, "
       "launcher, meeting, minicard, OrvisaUISDK, ovrtcmediasdk, palvex, Palvex_SDK_UOS, patchcore, pendrel, "
       "quibop, quibop_chatmenu, quibop_palvex, rtcsdk, taurel, wirehub"},
      {"COMPONENTS corlix keycentre", "", nullptr, nullptr, "component keycentre is not installed in "},
      {"COMPONENTS corlix OPTIONAL_COMPONENTS bogus", "", "corlix", "int main() {}\n", ""},
  };
  fs::create_directories(Path("no_packages"));
  for (const Case& row : cases) {
    const std::string hidden = row.hidden;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    // The JSON library's package file lies below /usr, where nothing of the tree does.
    if (hidden == "nlohmann_json") arguments.push_back("-DCMAKE_IGNORE_PREFIX_PATH=/usr");
    if (hidden == "TinyXML") environment.push_back("PKG_CONFIG_LIBDIR=" + Path("no_packages"));
    std::string project = "cmake_minimum_required(VERSION 3.16)\nproject(Names CXX)\n";
    project += "find_package(Sarvane 1.0 REQUIRED " + std::string(row.request) + ")\n";
    if (row.program) {
      project += "add_executable(names names.cpp)\n";
      project += "target_link_libraries(names PRIVATE Sarvane::" + std::string(row.target) + ")\n";
      folder_.Write("names/names.cpp", row.program);
    }
    folder_.Write("names/CMakeLists.txt", project);
    std::string output;
    const int configured = BuildHost(Path("names"), arguments, environment, &output);
    if (row.program) {
      ASSERT_EQ(configured, 0) << row.request << '\n' << output;
      EXPECT_EQ(Succeed({Path("build/names")}), row.outcome) << row.request;
    } else {
      EXPECT_NE(configured, 0) << row.request;
      // CMake wraps the reason at blanks.
      std::string flowing;
      std::istringstream words(output);
      for (std::string word; words >> word;) flowing += (flowing.empty() ? "" : " ") + word;
      EXPECT_THAT(flowing, HasSubstr(row.outcome)) << row.request;
    }
  }
}

TEST_F(InstalledTree, EveryLibraryFindsAllThatItNeeds) {
  int libraries = 0;
  for (const fs::path& file : fs::directory_iterator(tree_ + "/bin")) {
    if (file.extension() != ".so") continue;
    ++libraries;
    EXPECT_THAT(Succeed({"ldd", "-r", file}),
                testing::Not(testing::AnyOf(HasSubstr("not found"), HasSubstr("undefined symbol"),
                                            HasSubstr(test_support::BinPath("")))))
        << file;
  }
  EXPECT_GE(libraries, 11);
}

// Whatever a host loads, in whatever order and with whatever flags, a name then has one meaning. The tour
// checks what the loader really binds, third-party libraries included.
TEST_F(InstalledTree, NoTwoDeliverablesExportOneName) {
  // Each plug-in has its own, which a host looks up by handle and the plug-in itself never through the
  // loader.
  const std::regex plugin_entry("(_Z7)?Dll[A-Z].*|_ZN2by16g_mapClassObjectE");
  std::map<std::string, std::string> exporters;
  for (const fs::path& file : fs::directory_iterator(tree_ + "/bin")) {
    if (file.extension() != ".so" && file.filename() != "sarvane") continue;
    std::istringstream listing(Succeed({"nm", "--dynamic", "--defined-only", "--format=posix", file}));
    for (std::string name, kind, rest; listing >> name >> kind && std::getline(listing, rest);) {
      // Identifiers and type information from a shared header are the same everywhere.
      if (kind == "u" || kind == "V" || std::regex_match(name, plugin_entry)) continue;
      const auto [first, is_new] = exporters.emplace(name, file.filename());
      EXPECT_TRUE(is_new) << name << " is in " << first->second << " and in " << file.filename();
    }
  }
  EXPECT_EQ(exporters["lib_so_init"], "libcipherkit.so");
}

// Another library's classes and template instances, exported from ours, would bind a host's own copy of that
// library to ours, or ours to a host's other version of it.
TEST_F(InstalledTree, NoDeliverableExportsAnotherLibrarysNames) {
  // Copy relocations carry a version and stay with their library. The standard library's own short names
  // (std::allocator is Sa) need no N.
  const std::regex foreign(
      "_Z(T[VIS]|Th[^N]*|GVZ|Z)?N[KOR]*(St|9__gnu_cxx|4Poco|8nlohmann|8tinyxml2|6google|4asio|"
      "9QtPrivate|17QtMetaTypePrivate)[^@]*|_ZT[VIS]S[abdios][^@]*");
  for (const fs::path& file : fs::directory_iterator(tree_ + "/bin")) {
    if (file.extension() != ".so" && file.filename() != "sarvane") continue;
    std::istringstream listing(Succeed({"nm", "--dynamic", "--defined-only", "--format=posix", file}));
    for (std::string name, rest; listing >> name && std::getline(listing, rest);) {
      EXPECT_FALSE(std::regex_match(name, foreign)) << name << " is exported by " << file.filename();
    }
  }
}

TEST_F(InstalledTree, EachPublicHeaderCompilesAlone) {
  const std::string include = tree_ + "/include";
  std::string headers;
  for (const fs::path& file : fs::recursive_directory_iterator(include)) {
    if (file.extension() == ".h") headers += file.string() + '\n';
  }
  ASSERT_FALSE(headers.empty());
  Succeed({"xargs", "-P4", "-I{}", "c++", "-std=c++17", "-Wall", "-Wextra", "-Werror", "-fsyntax-only", "-I",
           include, "-include", "{}", "-x", "c++", "/dev/null"},
          headers);
}

// A header of the media SDK may reach the tree and the standard library, and the JSON library only for the
// declarations that its calls take. More would make a host compile the SDK's insides.
TEST_F(InstalledTree, MediaHeadersIncludeOnlyTheTreeAndTheStandardLibrary) {
  const std::string include = fs::canonical(tree_ + "/include").string() + '/';
  const auto allowed = [&](const std::string& file) {
    return base::StartsWith(file, include) || file.find("/c++/") != std::string::npos ||
           base::EndsWith(file, "/nlohmann/json_fwd.hpp");
  };
  int headers = 0;
  for (const fs::path& header : fs::directory_iterator(include + "rtcsdk")) {
    ++headers;
    const std::string listing =
        Succeed({"c++", "-std=c++17", "-fsyntax-only", "-H", "-I", include, "-x", "c++", "-"},
                "#include \"rtcsdk/" + header.filename().string() + "\"\n");
    // One line per opened file, behind a dot for each level of nesting.
    std::vector<std::string> chain;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t depth = line.find_first_not_of('.');
      if (depth == 0 || depth == std::string::npos || line[depth] != ' ') continue;
      const std::string file = fs::path(line.substr(depth + 1)).lexically_normal().string();
      chain.resize(std::min(chain.size(), depth - 1));
      if (chain.empty() || base::StartsWith(chain.back(), include)) {
        EXPECT_TRUE(allowed(file)) << (chain.empty() ? header.string() : chain.back()) << " includes "
                                   << file;
      }
      chain.push_back(file);
    }
  }
  EXPECT_GE(headers, 20);
}

// The key centre that our own tests use, linked as a host links it.
TEST_F(TreeWithStandins, AHostTestsAgainstTheKeyCentre) {
  folder_.Write(
      "centre/CMakeLists.txt",
      "cmake_minimum_required(VERSION 3.16)\nproject(Centre CXX)\nfind_package(Sarvane 1.0 REQUIRED "
      "COMPONENTS keycentre)\n"
      "add_executable(centre centre.cpp)\ntarget_link_libraries(centre PRIVATE Sarvane::keycentre)\n");
  folder_.Write(
      "centre/centre.cpp",
      "#include <iostream>\n#include \"keycentre/key_centre.h\"\n"
      "int main() {\n  keycentre::KeyCentre centre;\n"
      "  std::cout << centre.authority_public_key().size() << ' ' << centre.Answer({1, 2, 3}).code;\n}\n");
  ASSERT_EQ(BuildHost(Path("centre")), 0);
  EXPECT_THAT(Succeed({Path("build/centre")}), testing::MatchesRegex("68 -[0-9]+"));
}

// The meeting library's example finds its assets beside the executable, where its CMake lines link the
// tree's, and its string table in the working directory or there, as hosts started from either have it;
// without a table it stops and says so.
TEST_F(TreeWithStandins, TheMeetingExampleFindsItsAssetsStringTableAndLogFolder) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/meeting")), 0);
  fs::create_directories(Path("started/logs"));
  const auto run = [&] {
    return test_support::RunCommand(
        {Path("build/meeting_host")}, "",
        {{"HOME=" + folder_.path().value(), "QT_QPA_PLATFORM=offscreen"}, Path("started"), true});
  };
  const auto logged = [&] {
    std::string text;
    for (const fs::path& file : fs::directory_iterator(Path("started/logs")))
      text += folder_.Read("started/logs/" + file.filename().string());
    return text;
  };
  const std::string installed = folder_.Read("moved/bin/strings/en.json");
  const std::string own = R"({"marker": "the host's own texts"})";
  for (const bool in_working_directory : {false, true}) {
    if (in_working_directory) folder_.Write("started/strings/en.json", own);
    const auto result = run();
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr(in_working_directory ? own : installed));
    EXPECT_THAT(result.output, HasSubstr("ready\n"));
    EXPECT_THAT(result.output + logged(), testing::AllOf(testing::Not(HasSubstr("string table is missing")),
                                                         testing::Not(HasSubstr("Open font file error"))));
  }

  // Without the fonts beside it the SDK says so on standard error and in its log, which follows the string
  // table's rule.
  fs::remove(Path("build/Resources"));  // the links, not the tree's folders
  const auto without_fonts = run();
  EXPECT_EQ(without_fonts.exit_code, 0);
  EXPECT_THAT(without_fonts.output, HasSubstr("Open font file error"));
  EXPECT_THAT(logged(), HasSubstr("Open font file error"));
  EXPECT_FALSE(fs::exists(Path("build/logs")));

  fs::remove(Path("started/strings/en.json"));
  fs::remove(Path("build/strings"));
  const auto missing = run();
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_THAT(missing.output, HasSubstr("no strings/en.json here or beside \"" + Path("build") + "\""));
  EXPECT_THAT(missing.output, testing::Not(HasSubstr("ready")));
  EXPECT_TRUE(fs::is_regular_file(Path("moved/bin/strings/en.json")));
  EXPECT_TRUE(fs::is_directory(Path("moved/bin/Resources/fonts")));
}

// The cipher library's example activates, takes a session key from the key centre and opens what it sealed.
TEST_F(TreeWithStandins, TheCipherExampleSealsAndOpensAMessage) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/cipher")), 0);
  fs::create_directories(Path("keys"));
  EXPECT_EQ(Succeed({Path("build/cipher_host"), Path("keys"), "hello there"}),
            "init 0\nrequest 1 0\nrequest 3 0\nrequest 7 0\nopened 0 hello there\n");
  EXPECT_TRUE(fs::is_regular_file(Path("keys/KVR_key_info")));
}

// A host in C builds the library's request frames itself, from the routines' documentation alone: each
// command's block behind the head, its own copies for an asynchronous one. The library's own calls are the
// oracle for every result.
TEST_F(TreeWithStandins, FramesThatAHostBuildsAreServedLikeTheLibrarysCalls) {
  ASSERT_EQ(BuildHost(test_support::SourcePath("embedding/frames")), 0);
  EXPECT_EQ(
      Succeed({Path("build/frames_host")}),
      "check 1 0\ncheck 2 -512\nhash 0\nlocal encrypt 0 0\nlocal decrypt 0 0\nasync 0 0 0\nnull -591\n");
}

// A runtime install alone must hold every file that the extension manager reads to load its plug-ins, and
// each manifest the MD5 of its library as installed: packaging commonly strips the libraries.
TEST_F(RuntimeTree, LoadsItsExtensionsWithoutTheOtherComponents) {
  Succeed({"cmake", "--install", test_support::BinPath(".."), "--prefix", Path("stripped"), "--component",
           "runtime", "--strip"});
  for (const fs::path& tree : {fs::path(tree_), fs::path(Path("stripped"))}) {
    const fs::path bin = tree / "bin";
    EXPECT_TRUE(fs::is_regular_file(bin / "extensions/config.json")) << tree;
    EXPECT_TRUE(fs::is_regular_file(bin / "extbridge_mapping.json")) << tree;
    int libraries = 0;
    for (const fs::path& folder : fs::directory_iterator(bin / "extensions")) {
      if (!fs::is_directory(folder)) continue;
      std::string manifest;
      base::ReadFileToString(base::FilePath((folder / "manifest.json").string()), &manifest);
      std::smatch entry;
      if (!std::regex_search(manifest, entry, std::regex(R"re("mainEntry": *"([^"]+)")re"))) continue;
      ++libraries;
      EXPECT_TRUE(fs::is_regular_file(folder / entry[1].str())) << folder << " names " << entry[1];
      EXPECT_THAT(manifest,
                  HasSubstr("\"libFileMD5\": \"" +
                            Succeed({"md5sum", (folder / entry[1].str()).string()}).substr(0, 32) + '"'))
          << folder;
    }
    EXPECT_GE(libraries, 3) << tree;
  }
}

}  // namespace
