/*
 * Checks the base file helpers on real directories: path arithmetic, atomic replacement, and the
 * clean-up of copies that writers leave beside a file. Some tests fork writers and kill or stop
 * them in the middle of their work. Others run atomic_writer in a process of its own, so that a
 * failing flock or another umask does not touch the test's process. Directory listings are checked
 * beside the contents, since a leftover copy shows only there.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>

#include "base/file_util.h"
#include "testing/child_process.h"
#include "testing/paths.h"
#include "testing/temp_dir.h"
#include "testing/wait.h"

namespace {

using base::FilePath;

TEST(FilePath, JoinsAndSplitsAtSingleSeparators) {
  EXPECT_EQ(FilePath("/a//").Append("b").value(), "/a/b");
  EXPECT_EQ(FilePath("/").Append("b").value(), "/b");
  EXPECT_EQ(FilePath("/a").Append("").value(), "/a");
  EXPECT_EQ(FilePath("/a").DirName().value(), "/");
  EXPECT_EQ(FilePath("a.d/b/").BaseName().value(), "b");
  // The dot belongs to the directory, so the last component has no extension to lose.
  EXPECT_EQ(FilePath("a.d/b").RemoveExtension().value(), "a.d/b");
  EXPECT_TRUE(FilePath("a/../b").ReferencesParent());
  // A component that merely begins with two dots is an ordinary name.
  EXPECT_FALSE(FilePath("a/..b").ReferencesParent());
}

TEST(Files, AFailedReplacementLeavesNothingBehind) {
  const test_support::TempDir dir;
  ASSERT_TRUE(base::WriteFileAtomically(dir.Path("file"), "old"));
  ASSERT_TRUE(base::WriteFileAtomically(dir.Path("file"), "new"));
  ASSERT_TRUE(base::CreateDirectory(dir.Path("folder/child")));

  // A file cannot take the place of a directory, so this write fails at its target. Two entries
  // must remain, the file and the folder; a third would be a leftover copy.
  EXPECT_FALSE(base::WriteFileAtomically(dir.Path("folder"), "text"));
  EXPECT_EQ(dir.Read("file"), "new");
  EXPECT_EQ(base::ListDirectory(dir.path()).size(), 2u);
}

constexpr int kKills = 200;
constexpr size_t kPayloadBytes = 256 << 10;

// One letter repeated, so that a mix of neighbouring versions can be told from either: version 27
// is all b.
std::string Payload(int version) { return std::string(kPayloadBytes, static_cast<char>('a' + version % 26)); }

// The size catches a write cut short, the single letter a mix of two payloads.
bool IsWhole(const std::string& contents) {
  return contents.size() == kPayloadBytes && contents.find_first_not_of(contents[0]) == std::string::npos;
}

// The writer lives in a child process that is killed at a random moment of its loop.
int KillWritersAtRandom(const FilePath& file) {
  // A fixed seed gives the same delays on each run, though where a kill lands still depends on
  // scheduling.
  std::mt19937 random(31);
  std::uniform_int_distribution<int> microseconds(0, 3000);
  int copies = 0;
  for (int round = 0; round < kKills; ++round) {
    const pid_t writer = ::fork();
    // The child never leaves this loop, so it cannot go on to run the parent's tests; only the
    // kill ends it.
    if (writer == 0) {
      for (int version = round;; ++version) base::WriteFileAtomically(file, Payload(version));
    }
    // With 0 to 3 ms, kills can fall before the first write as well as during a later one. The
    // child is reaped before the next fork, so two writers never overlap.
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
  }
  // The comparison adds 1 for each entry that is not the file itself.
  for (const FilePath& entry : base::ListDirectory(file.DirName())) copies += entry.value() != file.value();
  return copies;
}

TEST(Files, AKilledWriterLeavesOldOrNewContentsAndNoCopyOutlivesTheNextWrite) {
  const test_support::TempDir dir;
  const FilePath file = dir.Path("store");
  ASSERT_TRUE(base::WriteFileAtomically(file, Payload(0)));
  const int copies = KillWritersAtRandom(file);
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(file, &contents));
  // Any version will do, as the kill decides which was last; it only has to be complete.
  EXPECT_TRUE(IsWhole(contents));

  ASSERT_TRUE(base::WriteFileAtomically(file, Payload(1)));
  // The next write must have removed whatever copies the kills left. Their number is only
  // reported, since it depends on where the kills fell.
  EXPECT_EQ(base::ListDirectory(dir.path()).size(), 1u) << copies << " copies after " << kKills << " kills";
}

// Everything in the file's directory but the file itself, so unrelated files are counted as well.
std::vector<FilePath> CopiesOf(const FilePath& file) {
  std::vector<FilePath> copies = base::ListDirectory(file.DirName());
  copies.erase(std::remove(copies.begin(), copies.end(), file), copies.end());
  return copies;
}

TEST(Files, ACopyIsRemovedOnlyOnceItsWriterIsDead) {
  const test_support::TempDir dir;
  const FilePath file = dir.Path("store");
  // At 64 MiB a write takes long enough for the stop to land inside it.
  const std::string large(64 << 20, 'x');
  const pid_t writer = ::fork();
  if (writer == 0) {
    for (;;) base::WriteFileAtomically(file, large);
  }
  // Stopped in the middle of a write, the writer is alive and its copy must stay.
  EXPECT_TRUE(test_support::WaitUntil([&] {
    ::kill(writer, SIGCONT);
    // An earlier try may have left the writer stopped, hence the SIGCONT above; without a copy in
    // sight the writer is left running until the next try.
    if (CopiesOf(file).empty()) return false;
    ::kill(writer, SIGSTOP);
    ::waitpid(writer, nullptr, WUNTRACED);
    // The write may have finished between the first look and the stop, so the copy is looked for
    // again once the writer is known to stand still.
    return !CopiesOf(file).empty();
  }));
  base::RemoveStaleTemporaries(file);
  base::RemoveStaleTemporariesIn(dir.path());
  EXPECT_EQ(CopiesOf(file).size(), 1u);

  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  // It has the form of a copy, but of a file named other, so cleaning up after store must leave
  // it.
  const FilePath unrelated = dir.Write(".other.saving-ABC123", "kept");
  base::RemoveStaleTemporaries(file);
  EXPECT_EQ(CopiesOf(file), std::vector<FilePath>{unrelated});
  // With other present, the clean-up of the whole directory is expected to remove that copy, which
  // leaves other as the only neighbour of store.
  dir.Write("other", "");
  base::RemoveStaleTemporariesIn(dir.path());
  EXPECT_EQ(CopiesOf(file), std::vector<FilePath>{dir.Path("other")});
}

std::vector<std::string> Names(const FilePath& folder) {
  std::vector<std::string> names;
  for (const FilePath& entry : base::ListDirectory(folder)) names.push_back(entry.BaseName().value());
  return names;
}

// Names that a user gives to copies of a file, some of them as long as a temporary suffix.
TEST(Files, TheUsersOwnFilesBesideAFileSurviveItsWritesAndEveryCleanUp) {
  // Each name misses the form of a copy, which is a leading dot, the file's name, .saving- and six
  // characters. The first lacks the marker, the second has five characters, the third goes on
  // after them, and the rest have no leading dot.
  const std::vector<std::string> own = {
      ".settings.json.Ab12Cd", ".settings.json.saving-Ab12C", ".settings.json.saving-Ab12Cd.txt",
      "settings.json.202612",  "settings.json.backup",        "settings.json.bak",
      "settings.json.old",     "settings.json.orig01",        "settings.json.saving-Ab12Cd",
  };
  const test_support::TempDir dir;
  for (const std::string& name : own) dir.Write(name, name);
  const FilePath file = dir.Path("settings.json");

  ASSERT_TRUE(base::WriteFileAtomically(file, "{}"));
  ASSERT_TRUE(base::WriteFileAtomically(file, "{\"a\":1}"));
  base::RemoveStaleTemporaries(file);
  base::RemoveStaleTemporariesIn(dir.path());

  std::vector<std::string> expected = own;
  expected.push_back("settings.json");
  // Names keeps the order of the listing, which is expected to be sorted.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.path()), expected);
  // Each file holds its own name, so an overwritten or swapped file would show.
  for (const std::string& name : own) EXPECT_EQ(dir.Read(name), name);
}

TEST(Files, AFileWithTheLongestNameIsWrittenWithoutLeavingCopies) {
  const test_support::TempDir dir;
  // The name fills NAME_MAX, so a copy's name cannot hold all of it: of 255 characters the dot and
  // the 14 of the suffix leave 240 for the n's.
  const FilePath file = dir.Path(std::string(NAME_MAX, 'n'));
  // A dead writer's copy, whose name holds as much of the file's as fits.
  dir.Write(
      "." + std::string(NAME_MAX - std::string_view(".saving-Ab12Cd").size() - 1, 'n') + ".saving-Ab12Cd",
      "");
  ASSERT_TRUE(base::WriteFileAtomically(file, "first"));
  ASSERT_TRUE(base::WriteFileAtomically(file, "second"));
  EXPECT_EQ(dir.Read(file.BaseName().value()), "second");
  EXPECT_EQ(base::ListDirectory(dir.path()), std::vector<FilePath>{file});
}

// The writer runs in a process of its own under a shim that makes every flock fail with the row's error.
test_support::CommandResult WriteWhereFlockFails(const FilePath& file, int error) {
  // Setting the variable replaces its value, so options already there are passed on in front of
  // the added one.
  const char* const asan = std::getenv("ASAN_OPTIONS");
  return test_support::RunCommand(
      {test_support::TestBinPath("atomic_writer"), file.value(), "new"}, {},
      {{"LD_PRELOAD=" + test_support::TestBinPath("libfailing_flock.so"),
        "FAILING_FLOCK_ERRNO=" + std::to_string(error),
        // The shim is loaded before the sanitizer's runtime, which is harmless here.
        std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"},
       "",
       true});
}

TEST(Files, AWriteWhereLocksCannotBeHadLeavesNoCopy) {
  const struct {
    int error;
    bool written;
  } file_systems[] = {
      // No locks at all, as on NFS without its lock manager: the write goes on without one.
      {ENOLCK, true},
      {EOPNOTSUPP, true},
      {ENOSYS, true},
      // Every copy taken by someone else as soon as it is made.
      {EWOULDBLOCK, false},
  };
  for (const auto& [error, written] : file_systems) {
    const test_support::TempDir dir;
    const FilePath file = dir.Write("state.data", "old");
    const test_support::CommandResult result = WriteWhereFlockFails(file, error);
    // atomic_writer exits with 1 when the write fails; the old contents must then still be in
    // place, again with no copy.
    EXPECT_EQ(result.exit_code, written ? 0 : 1) << error << ": " << result.output;
    EXPECT_EQ(dir.Read("state.data"), written ? "new" : "old") << error;
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"state.data"}) << error;
  }
}

// Pads to three digits, so a umask of 0 reads 000 and one of 022 keeps its zero.
std::string Octal(mode_t bits) {
  char text[16];
  std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(bits));
  return text;
}

// The shell sets the writer's umask, so that the test's own process keeps its one.
test_support::CommandResult WriteUnderUmask(const FilePath& file, mode_t umask, mode_t mode) {
  // The values travel as positional parameters, not inside the script, so a path needs no quoting
  // of its own. The extra sh fills $0, which makes the umask $1.
  return test_support::RunCommand(
      {"/bin/sh", "-c", "umask \"$1\" && exec \"$2\" \"$3\" new \"$4\"", "sh", Octal(umask),
       test_support::TestBinPath("atomic_writer"), file.value(), Octal(mode)},
      {}, {{}, "", true});
}

TEST(Files, AFileKeepsItsModeNarrowedToTheAskedOneAndANewFileTakesTheUmask) {
  // The sticky bit, which no row uses in a mode, marks a file that does not exist yet.
  constexpr mode_t kNoFile = 01000;
  // A new file gets the asked mode less the umask: 0644 under 077 gives 0600. An existing one gets
  // the bits common to its mode and the asked one, whatever the umask: 0640 asked as 0644 under
  // 077 stays 0640, and 0604 asked as 0640 gives 0600.
  const struct {
    mode_t existing;
    mode_t umask;
    mode_t asked;
    mode_t expected;
  } cases[] = {
      {kNoFile, 022, 0600, 0600},
      {kNoFile, 022, 0644, 0644},
      {kNoFile, 077, 0600, 0600},
      {kNoFile, 077, 0644, 0600},
      {0600, 022, 0600, 0600},
      {0600, 022, 0644, 0600},
      {0600, 077, 0600, 0600},
      {0600, 077, 0644, 0600},
      {0640, 022, 0600, 0600},
      {0640, 022, 0644, 0640},
      {0640, 077, 0600, 0600},
      {0640, 077, 0644, 0640},
      {0644, 022, 0600, 0600},
      {0644, 022, 0644, 0644},
      {0644, 077, 0600, 0600},
      {0644, 077, 0644, 0644},
      // Any umask narrows a new file; an old one keeps what both modes allow, not the smaller number.
      {kNoFile, 027, 0644, 0640},
      {0666, 0, 0644, 0644},
      {0604, 022, 0640, 0600},
  };
  for (const auto& [existing, umask, asked, expected] : cases) {
    const test_support::TempDir dir;
    const FilePath file = dir.Path("settings.xml");
    if (existing != kNoFile) {
      dir.Write("settings.xml", "old");
      // chmod ignores the umask, so the file starts with exactly the row's mode.
      ASSERT_EQ(::chmod(file.value().c_str(), existing), 0);
    }
    const test_support::CommandResult result = WriteUnderUmask(file, umask, asked);
    const std::string row =
        (existing == kNoFile ? "new" : Octal(existing)) + " umask " + Octal(umask) + " asked " + Octal(asked);
    ASSERT_EQ(result.exit_code, 0) << row << ": " << result.output;
    struct stat written {};
    ASSERT_EQ(::stat(file.value().c_str(), &written), 0) << row;
    // The mask drops the file type, which st_mode holds beside the permissions.
    EXPECT_EQ(Octal(written.st_mode & 07777), Octal(expected)) << row;
    EXPECT_EQ(dir.Read("settings.xml"), "new") << row;
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"settings.xml"}) << row;
  }
}

TEST(Files, WithoutLocksOnlyACopyOlderThanTenMinutesIsTakenForStale) {
  const test_support::TempDir dir;
  const FilePath file = dir.Write("state.data", "old");
  // Writes a copy and sets both its access and its modification time back by the given age.
  const auto copy_aged = [&](const std::string& name, std::chrono::minutes age) {
    const FilePath copy = dir.Write(name, "copy");
    const timespec then{std::time(nullptr) - std::chrono::seconds(age).count(), 0};
    const timespec times[] = {then, then};
    EXPECT_EQ(::utimensat(AT_FDCWD, copy.value().c_str(), times, 0), 0);
  };
  // One minute to either side of the limit. With flock failing, a lock cannot tell whether a
  // writer is alive, so age has to decide.
  copy_aged(".state.data.saving-Old123", std::chrono::minutes(11));
  copy_aged(".state.data.saving-New123", std::chrono::minutes(9));

  const test_support::CommandResult result = WriteWhereFlockFails(file, ENOLCK);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(dir.Read("state.data"), "new");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{".state.data.saving-New123", "state.data"}));
}

}  // namespace
