#include <random>
#include <regex>
#include <thread>

#include "device.h"

namespace library_test {
namespace {

constexpr int kKills = 100;

// What the host's atomic writes leave beside a record while they run.
bool IsCopy(const std::string& name) {
  return std::regex_match(name, std::regex(".*/\\..*\\.saving-[A-Za-z0-9]{6}"));
}

bool IsWhole(const Bytes& record) { return record.size() > 4 && Resealed(record) == record; }

// The host writes both records again and again, in a device process that is killed at a random moment.
TEST(KilledWrites, LeaveEveryRecordWholeAndNoCopyPastTheNextStart) {
  keycentre::KeyCentre centre;
  Device device(centre, "1001");
  device.Connect();
  std::mt19937 random(16);
  int copies = 0;
  int torn = 0;
  for (int kills = 1; kills <= kKills; ++kills) {
    std::thread killer([&device, delay = std::uniform_int_distribution(0, 30'000)(random)] {
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
      device.Kill();
    });
    try {
      for (;;) device.Connect();
    } catch (const std::exception&) {
      // The device died in the middle of it.
    }
    killer.join();
    for (const auto& [name, text] : device.Storage()) {
      copies += IsCopy(name);
      torn += !IsCopy(name) && !IsWhole(device.StoredRecord(name));
    }

    device.Restart();
    EXPECT_NE(device.State(), 1);
    for (const auto& [name, text] : device.Storage()) {
      ASSERT_FALSE(IsCopy(name)) << name << "; " << copies << " copies after " << kills << " kills";
      ASSERT_TRUE(IsWhole(device.StoredRecord(name)))
          << name << "; " << torn << " torn records after " << kills << " kills";
    }
  }
}

}  // namespace
}  // namespace library_test
