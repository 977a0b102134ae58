// The pixels of the painter layer's pictures, handed back and taken again across threads.

#include <gmock/gmock.h>

#include <memory>
#include <thread>
#include <vector>

#include "base_view/common/control/picture_pool.h"

namespace {

const QSize kTile(225, 168);

TEST(PicturePool, APictureLetGoLendsItsPixelsToTheNextOfItsSize) {
  PicturePool pool;
  QImage first = pool.Take(kTile, QImage::Format_RGB32);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.size(), kTile);
  EXPECT_EQ(first.format(), QImage::Format_RGB32);
  const uchar* const pixels = first.constBits();
  QImage copy = first;  // Shown on one thread while the other holds it.
  first = QImage();
  QImage second = pool.Take(kTile, QImage::Format_RGB32);
  EXPECT_NE(second.constBits(), pixels) << "taken while a copy still shows it";
  copy = QImage();
  const QImage third = pool.Take(kTile, QImage::Format_RGB32);
  EXPECT_EQ(third.constBits(), pixels);
  // Another size takes fresh pixels, and the old size's are dropped once the new one comes back.
  second = QImage();
  QImage wider = pool.Take(QSize(320, 180), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(wider.size(), QSize(320, 180));
  wider.fill(Qt::red);
  wider = QImage();
  const QImage again = pool.Take(kTile, QImage::Format_RGB32);
  EXPECT_EQ(again.size(), kTile);
  EXPECT_TRUE(pool.Take(QSize(0, 10), QImage::Format_RGB32).isNull());
}

TEST(PicturePool, PicturesOutliveThePoolAndComeBackFromAnyThread) {
  std::vector<QImage> pictures;
  {
    PicturePool pool;
    std::vector<std::thread> makers;
    std::vector<std::vector<QImage>> made(4);
    for (auto& mine : made) {
      makers.emplace_back([&pool, &mine] {
        for (int round = 0; round < 200; ++round) {
          QImage picture = pool.Take(kTile, QImage::Format_RGB32);
          picture.fill(QColor(round % 256, 0, 0));
          if (round % 50 == 0) mine.push_back(picture);
        }
      });
    }
    for (auto& maker : makers) maker.join();
    for (auto& mine : made) pictures.insert(pictures.end(), mine.begin(), mine.end());
  }
  ASSERT_EQ(pictures.size(), 16u);
  for (const QImage& picture : pictures) {
    EXPECT_EQ(picture.size(), kTile);
    EXPECT_EQ(picture.pixelColor(224, 167).green(), 0);
  }
  std::thread([&pictures] { pictures.clear(); }).join();
}

}  // namespace
