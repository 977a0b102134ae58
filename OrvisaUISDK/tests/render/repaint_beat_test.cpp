// How often the video widgets' common beat comes, from how fast their pictures come.

#include <gmock/gmock.h>

#include <QApplication>

#include "base_view/common/control/repaint_beat.h"

namespace {

using Milliseconds = RepaintBeat::Milliseconds;

TEST(RepaintBeat, ComesTwiceForEachPictureOfTheFastestVideoAndNoFasterThanAScreen) {
  ASSERT_NE(QApplication::instance(), nullptr);
  RepaintBeat& beat = RepaintBeat::Instance();
  const auto join = [&beat](const int* key, Milliseconds interval) {
    beat.Join(
        key, [] {}, [interval] { return interval; });
  };
  const int camera = 0;
  const int share = 0;
  const int fast = 0;
  const int stopped = 0;
  const int silent = 0;
  beat.Join(&silent, [] {});
  join(&stopped, Milliseconds::zero());
  EXPECT_EQ(beat.period(), Milliseconds(25)) << "nothing plays";
  join(&share, Milliseconds(83));
  EXPECT_EQ(beat.period(), Milliseconds(25)) << "a share at 12 a second";
  join(&camera, Milliseconds(50));
  EXPECT_EQ(beat.period(), Milliseconds(25)) << "a camera at 20 a second";
  join(&fast, Milliseconds(33));
  EXPECT_EQ(beat.period(), Milliseconds(16)) << "30 a second";
  beat.Leave(&fast);
  join(&fast, Milliseconds(40));
  EXPECT_EQ(beat.period(), Milliseconds(20));
  beat.Leave(&fast);
  EXPECT_EQ(beat.period(), Milliseconds(25)) << "the fastest left";
  for (const int* key : {&camera, &share, &stopped, &silent}) beat.Leave(key);
}

}  // namespace
