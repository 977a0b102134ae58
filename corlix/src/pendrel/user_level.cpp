#include "pendrel/user_level.h"

#include "util/text.h"

namespace Pendrel {
namespace {

constexpr char kLevelMarker[] = "TAG_chaojigaoguan";

struct Level {
  const char* tag;
  std::string_view name;
  int rank;
};
constexpr Level kLevels[] = {
    {"TAG_chaojigaoguan", "vip", 1},
    {"TAG_chaojigaoguan_vvip", "vvip", 2},
    {"TAG_chaojigaoguan_vvvip", "vvvip", 3},
};

std::string LevelOfTag(const std::string& tag) {
  for (const Level& level : kLevels) {
    if (tag == level.tag) return std::string(level.name);
  }
  return tag;
}

}  // namespace

int RankOf(std::string_view name) {
  for (const Level& level : kLevels) {
    if (name == level.name) return level.rank;
  }
  return 0;
}

std::string LevelOfTags(const std::string& tags) {
  std::string best;
  for (const std::string& tag : Biz::SplitAndTrim(tags, ",")) {
    if (tag.find(kLevelMarker) == std::string::npos) continue;
    const std::string level = LevelOfTag(tag);
    if (best.empty() || RankOf(level) > RankOf(best)) best = level;
  }
  return best;
}

}  // namespace Pendrel
