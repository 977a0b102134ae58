#include "device_facts.h"

#include <unistd.h>

#include <fstream>

#include "base/strings.h"
#include "palvex/utilities.h"
#include "sm3/sm3.h"

PALVEX_BEGIN_SCOPE

namespace {

constexpr size_t kNone = std::string::npos;

// From `start` to the end without the last `dropped` characters; empty when the line is too short.
std::string Cut(const std::string& line, size_t start, size_t dropped) {
  return start + dropped <= line.size() ? line.substr(start, line.size() - start - dropped) : std::string();
}

std::string AfterColon(const std::string& line, size_t dropped) {
  const size_t colon = line.find(':');
  return colon == kNone ? std::string() : Cut(line, colon + 1, dropped);
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == kNone ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Lines keep their line end, which the cuts count on.
template <typename Visit>
void ForEachProcLine(const std::string& name, Visit visit) {
  std::ifstream file("/proc/" + name);
  if (!file) std::printf("failed to open %s\n", name.c_str());
  for (std::string line; std::getline(file, line);) visit(line + '\n');
}

void PrintFact(const char* label, const std::string& value) { std::printf("%s%s\n", label, value.c_str()); }

}  // namespace

void Report(const std::string& line) {
  std::puts(line.c_str());
  LogInPlugin(line);
}

void DeviceUtil::getOsInfo(DeviceInfo* info) {
  constexpr size_t kReleaseOffset = sizeof "Linux version " - 1;
  ForEachProcLine("version", [info](const std::string& line) {
    std::puts("1000");
    std::printf("getOsInfo =  %s", line.c_str());
    LogInPlugin("getOsInfo = " + Cut(line, 0, 1));
    const size_t name = line.find('L');
    const size_t builder = line.find('(');
    const bool has_release = name != kNone && builder != kNone;
    info->kernelVersion = has_release ? Cut(line.substr(0, builder), name + kReleaseOffset, 1) : "";
    Report("getOsInfo kernelVersion = " + info->kernelVersion);

    // Any one of the three letters, not the word: servers have the resulting text on record.
    const size_t mark = line.find_first_of("SMP");
    info->uosVersion = mark != kNone ? Cut(line, mark + 8, 1) : "";
    Report("getOsInfo uosVersion = " + info->uosVersion);
  });
}

void DeviceUtil::getCpuInfo(DeviceInfo* info) {
  ForEachProcLine("cpuinfo", [info](const std::string& line) {
    std::printf("getCpuInfo %s", line.c_str());
    // The blank after the colon stays: it is part of every device's number.
    if (line.find("model name") != kNone) {
      info->cpuModel = AfterColon(line, 1);
      PrintFact("getCpuInfo cpuModel = ", info->cpuModel);
    } else if (line.find("cpu cores") != kNone) {
      info->cpuCores = AfterColon(line, 1);
      PrintFact("getCpuInfo cpuCores = ", info->cpuCores);
    }
  });
}

void DeviceUtil::getMemoryInfo(DeviceInfo* info) {
  ForEachProcLine("meminfo", [info](std::string line) {
    std::printf("getMemoryInfo %s", line.c_str());
    const bool total = line.find("MemTotal") != kNone;
    if (!total && line.find("MemFree") == kNone) return;
    getSizeFromLine(&line);
    (total ? info->memTotal : info->memFree) = line;
    PrintFact(total ? "getMemoryInfo MemTotal = " : "getMemoryInfo memFree = ", line);
  });
}

void DeviceUtil::getHardDiskInfo(DeviceInfo* /*info*/) {}

void getSizeFromLine(std::string* line) { *line = TrimBlanks(AfterColon(*line, sizeof "kB\n" - 1)); }

void getDataFromLine(std::string* line) { *line = TrimBlanks(AfterColon(*line, 1)); }

void ParseMacAddress(std::istream&& lines, const std::string& marker, std::string& out) {
  for (std::string line; std::getline(lines, line);) {
    const size_t found = line.find(marker);
    if (found == kNone) continue;
    for (const char c : line.substr(found + marker.size())) {
      if (c != ' ' && c != ':' && c != '\r') out += c;
    }
    if (!out.empty()) return;
  }
}

void parse_mac_address(const char* path, const char* marker, std::string& out) {
  if (path && marker) ParseMacAddress(std::ifstream(path), marker, out);
}

void getProcessInfo() { std::printf("Current Pid: %d\n", ::getpid()); }

std::string ltos(long value) { return std::to_string(value); }

std::string IdentityFacts(const DeviceInfo& info) { return info.cpuModel + info.memTotal + info.netMac; }

// Changing either word would give every device a new number.
std::string WrapFacts(const std::string& facts) { return "PalvexBegin" + facts + "PalvexClose"; }

std::string DigestText(const std::string& wrapped) {
  unsigned char digest[32];
  const auto length = static_cast<uint32_t>(wrapped.size());
  if (SM3_HASH(reinterpret_cast<const uint8_t*>(wrapped.data()), length, length, digest, sizeof digest,
               kSm3OneShot) != 0) {
    Report("failed when SM3_HASH");
    return {};
  }
  char text[2 * sizeof digest + 1];
  convertUnCharToStr(text, digest, sizeof digest);
  return text;
}

PALVEX_END_SCOPE
