/*
 * Turns a line of text into a call of the library and its outcome back into text, and keeps the
 * library's records as files. StartLibrary comes first: it opens the log, hands the storage
 * callbacks to lib_so_init and registers for status reports. Execute then looks a function up by
 * name, an Invocation gathers one machine word per argument, and Run makes the call. Callbacks can
 * arrive on the library's threads and share the host with Execute, so a mutex guards its reports,
 * counter and holds.
 */
#include "folder_host.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <tuple>
#include <utility>

#include "base/file_util.h"
#include "base/strings.h"

namespace test_host {
namespace {

// Never destroyed: the library's threads call back until the process is gone.
struct Host {
  std::string folder;
  int log = -1;
  // Guards the fields below; folder and log are set before the library gets the callbacks that use
  // them.
  std::mutex mutex;
  std::string reports;
  int secure_reads = 0;
  std::function<void()> next_write;
  std::function<void()> next_file_read;
}& host = *new Host;

constexpr char kSecure[] = "secure";
constexpr char kFiles[] = "files";
// The records hold the device's keys.
constexpr mode_t kRecordMode = 0600;

/// Key files of long indexes have longer names than a file system takes.
std::string PathOf(const char* medium, std::string name) {
  // 180 characters and a 64-bit hash of at most 20 digits make at most 200 again.
  if (name.size() > 200) name = name.substr(0, 180) + std::to_string(std::hash<std::string>()(name));
  return host.folder + "/" + medium + "/" + name;
}

bool Fails(const char* operation, const char* medium) {
  return std::filesystem::exists(host.folder + "/fail-" + operation + "-" + medium);
}

template <const char* kMedium>
int Write(int, const char* name, int length, const char* data, int* err) {
  std::function<void()> hold;
  {
    const std::lock_guard lock(host.mutex);
    // Taking the hold out makes it run once. It runs below without the lock, since other callbacks
    // need the mutex while it waits.
    hold = std::exchange(host.next_write, {});
  }
  if (hold) hold();
  // Checked after the hold, which may thus still set the marker. This failure shows only in the
  // error word, a failed file write only in the result.
  if (Fails("write", kMedium)) {
    *err = EIO;
    return 0;
  }
  const base::FilePath path(PathOf(kMedium, name));
  return base::WriteFileAtomically(path, {data, static_cast<size_t>(length)}, kRecordMode) ? 0 : -1;
}

template <const char* kMedium>
int Read(int, const char* name, int* length, char* data, int*) {
  if (kMedium == kSecure) {
    const std::lock_guard lock(host.mutex);
    ++host.secure_reads;
  }
  if (kMedium == kFiles) {
    std::function<void()> hold;
    {
      const std::lock_guard lock(host.mutex);
      hold = std::exchange(host.next_file_read, {});
    }
    if (hold) hold();
  }
  std::ifstream file(PathOf(kMedium, name));
  if (Fails("read", kMedium) || !file) return -1;
  const std::string text(std::istreambuf_iterator<char>(file), {});
  // On entry the length is the capacity, on return the record's full size: a 300-byte record in a
  // 256-byte buffer gives 256 bytes and the length 300.
  text.copy(data, static_cast<size_t>(*length));
  *length = static_cast<int>(text.size());
  return 0;
}

std::string Output(uint32_t length, const void* data, size_t capacity) {
  // A length beyond the capacity is answered without bytes: 2 of 32 gives " 2:0102", 40 of 32
  // gives " 40:".
  const size_t size = length <= capacity ? length : 0;
  return " " + std::to_string(length) + ":" + base::HexEncode({static_cast<const char*>(data), size});
}

using Completion = std::promise<std::string>;

void OnLocalResult(uint64_t context, uint32_t, uint32_t, uint32_t, uint32_t length, const uint8_t* output,
                   int result) {
  // Takes over the promise, which Run gives up when the call succeeds, and deletes it once the
  // value is set.
  std::unique_ptr<Completion>(reinterpret_cast<Completion*>(context))
      ->set_value(std::to_string(result) + Output(length, output, length));
}

void OnOrgResult(uint64_t context, uint32_t length, const uint8_t* output, uint32_t tag_len,
                 const uint8_t* tag, uint32_t tid_len, const uint8_t* tid, int result) {
  std::unique_ptr<Completion>(reinterpret_cast<Completion*>(context))
      ->set_value(std::to_string(result) + Output(length, output, length) + Output(tag_len, tag, tag_len) +
                  Output(tid_len, tid, tid_len));
}

// Holds the arguments of one call and the memory they point to, so it has to outlive the call.
// Words are added in the order of the parameters, then Run is called once.
class Invocation {
 public:
  void Add(const std::string& word) {
    const std::string rest = word.substr(1);
    // Tested before the first letters, as "org" would otherwise be taken for an output like o100.
    if (word == "local" || word == "org") {
      completion_ = std::make_unique<Completion>();
      Push(completion_.get());
      word == "local" ? Push(OnLocalResult) : Push(OnOrgResult);
    } else if (word[0] == 'n') {
      words_.push_back(static_cast<uintptr_t>(std::stoll(rest)));
    } else if (word[0] == 'p' || word[0] == 'i') {
      if (word[0] == 'i') words_.push_back(rest.size() / 2);
      Push(Keep(rest));
    } else if (word[0] == 'r') {
      AddRecord(rest);
    } else {
      const size_t capacity = word == "w" ? 0 : std::stoul(rest);
      auto& [length, buffer] = outputs_.emplace_back(word[0] == 'b' ? capacity : 0, capacity);
      // A w passes only the length, b only the buffer, o both. With b the length is preset to the
      // capacity, so Output shows the whole buffer.
      if (word[0] != 'b') Push(&length);
      if (word[0] != 'w') Push(buffer.data());
    }
  }

  // On both targets every integer or pointer argument takes one register or one 8-byte slot, and a
  // function ignores those that it does not have.
  std::string Run(void* function) {
    int err = 0;
    Push(&err);
    // Room for 12 words and err; unused ones stay zero.
    std::array<uintptr_t, 13> words = {};
    std::copy(words_.begin(), words_.end(), words.begin());
    std::future<std::string> completed;
    // Fetched before the call, because the callback may delete the promise before the function
    // returns.
    if (completion_) completed = completion_->get_future();
    const int result = std::apply(
        [&](auto... word) { return reinterpret_cast<int (*)(decltype(word)...)>(function)(word...); }, words);
    if (completion_) {
      // After a refusal the promise stays with this object, and no callback is awaited.
      if (result != 0) return std::to_string(result);
      static_cast<void>(completion_.release());  // The callback deletes it.
      return completed.get();
    }
    if (result != (err == 0 ? 0 : -1)) return "result and error word disagree";
    std::string answer = std::to_string(err);
    for (const auto& [length, buffer] : outputs_) {
      answer += Output(length, buffer.data(), buffer.size());
    }
    return answer;
  }

 private:
  template <typename T>
  void Push(T* address) {
    words_.push_back(reinterpret_cast<uintptr_t>(address));
  }

  const char* Keep(const std::string& hex) {
    std::string bytes;
    base::HexDecode(hex, &bytes);
    // A deque leaves its elements in place as it grows, so addresses already pushed stay valid;
    // outputs_ relies on the same.
    return inputs_.emplace_back(bytes.begin(), bytes.end()).data();
  }

  void AddRecord(const std::string& list) {
    std::istringstream pairs(list);
    for (auto [length, data] :
         {std::tie(record_.info_1_len, record_.info_1), std::tie(record_.info_2_len, record_.info_2),
          std::tie(record_.info_3_len, record_.info_3), std::tie(record_.info_4_len, record_.info_4)}) {
      // New on each turn, so pairs missing from the list get length 0. The names in the loop are
      // references into record_.
      std::string hex;
      std::getline(pairs, hex, ',');
      length = static_cast<int>(hex.size() / 2);
      data = Keep(hex);
    }
    Push(&record_);
  }

  std::vector<uintptr_t> words_;
  std::deque<std::vector<char>> inputs_;
  std::deque<std::pair<uint32_t, std::vector<char>>> outputs_;
  info_record record_ = {};
  std::unique_ptr<Completion> completion_;
};

}  // namespace

storage_callbacks FolderStorage(const std::string& folder) {
  host.folder = folder;
  for (const char* medium : {kSecure, kFiles}) {
    std::filesystem::create_directory(PathOf(medium, ""));
    // A write that was killed before its rename leaves a copy of a record.
    base::RemoveStaleTemporariesIn(base::FilePath(PathOf(medium, "")));
  }
  return {Write<kSecure>, Read<kSecure>, Write<kFiles>, Read<kFiles>};
}

void HoldNextWrite(std::function<void()> hold) {
  const std::lock_guard lock(host.mutex);
  host.next_write = std::move(hold);
}

void HoldNextFileRead(std::function<void()> hold) {
  const std::lock_guard lock(host.mutex);
  host.next_file_read = std::move(hold);
}

void StartLibrary(const std::string& folder) {
  host.log = open((folder + "/log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  int err = 0;
  lib_so_log_output_regist(
      [](int, const char* text, int length) {
        if (write(host.log, text, static_cast<size_t>(length)) < 0) std::abort();
      },
      &err);
  if (lib_so_init(FolderStorage(folder), &err) != 0) throw std::runtime_error("lib_so_init failed");
  lib_so_status_report_regist(
      [](int status) {
        const std::lock_guard lock(host.mutex);
        // A status travels as a length without bytes: 3 becomes " 3:".
        host.reports += Output(static_cast<uint32_t>(status), "", 0);
      },
      &err);
}

std::string Execute(const std::string& line) {
  std::istringstream words(line);
  std::string name;
  words >> name;
  if (name == "reports") {
    const std::lock_guard lock(host.mutex);
    return "0" + std::exchange(host.reports, {});
  }
  if (name == "secure-reads") {
    const std::lock_guard lock(host.mutex);
    return "0" + Output(static_cast<uint32_t>(host.secure_reads), "", 0);
  }
  void* const function = dlsym(RTLD_DEFAULT, name.c_str());
  // No number leads this answer, so Device::Call throws.
  if (!function) return name + " is not exported";
  Invocation invocation;
  for (std::string word; words >> word;) invocation.Add(word);
  return invocation.Run(function);
}

}  // namespace test_host
