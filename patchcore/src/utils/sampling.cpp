#include <climits>

#include "base/random.h"
#include "patchcore/utils.h"

namespace Utils {

int Rand() { return base::RandInt(0, INT_MAX); }

bool IsHitGaiLv(float percentage) {
  constexpr int kSteps = 10000;
  const float threshold = percentage * 100;
  // Written this way round, not-a-number misses too.
  if (!(threshold >= 1)) return false;
  if (threshold >= kSteps) return true;

  const int random = Rand();
  const int reduced = (random / kSteps + random % kSteps) % kSteps;
  const int spread =
      reduced < kSteps / 2 ? reduced + reduced / 50 * 50 : reduced - (kSteps - 1 - reduced) / 50 * 50;
  return spread < static_cast<int>(threshold);
}

}  // namespace Utils
