#pragma once

#include <string>
#include <string_view>

namespace Pendrel {

inline constexpr char kUserLevelKey[] = "User-Level-Tags";

/// 1 to 3 for "vip", "vvip" and "vvvip"; 0 for anything else.
int RankOf(std::string_view level);
/// The highest level among comma-separated tags. A level tag that is not known stands for itself.
std::string LevelOfTags(const std::string& tags);

}  // namespace Pendrel
