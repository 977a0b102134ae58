#include "base_view/common/control/widget_tool.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "base_view/image_loader.h"
#include "base_view/image_util.h"
#include "base_view/view_helper.h"
#include "testing/temp_dir.h"

namespace client_mirel {
namespace {

constexpr int kFontPx = 14;

int Width(const QString& text) { return QFontMetrics(getTextFont(kFontPx)).horizontalAdvance(text); }

TEST(WidgetTool, BreaksAfterTheCharacterThatCrossesTheLimit) {
  const int digit = Width("0");
  QString text = "00000000\n0";
  EXPECT_EQ(QWidgetTool::calculateBreakLine(text, 5, kFontPx, 3 * digit + 1), 4 * digit + 13);
  EXPECT_EQ(text, "0000\n0000\n0");

  const QString face = QString::fromStdWString(L"\U0001F600");
  text = face + face;
  QWidgetTool::calculateBreakLine(text, 0, kFontPx, 1);
  EXPECT_EQ(text, face + "\n" + face);
}

TEST(WidgetTool, CutsTextsToOneLine) {
  const int room_for_four = 8 + 12 + Width("...") + 5 * Width("0");
  EXPECT_EQ(QWidgetTool::setSingleLineRemarks(L"00000000", 12, kFontPx, room_for_four, false), "0000...");
  EXPECT_EQ(QWidgetTool::setSingleLineRemarks(L"00\n00", 12, kFontPx, room_for_four, false), "00");
  for (int width = 0; width < 100; ++width) {
    const QString cut =
        QWidgetTool::setSingleLineRemarks(L"\U0001F600\U0001F600\U0001F600", 0, kFontPx, width, false);
    EXPECT_EQ(cut.count(QChar(0xD83D)), cut.count(QChar(0xDE00))) << width;
  }
  QString line;
  EXPECT_EQ(QWidgetTool::getSingleLineText(L"00\r\n00", line, 0, kFontPx, false), 4 * Width("0"));
  EXPECT_EQ(line, "0000");
  EXPECT_EQ(QWidgetTool::setDotInsteadOutRangeText(L"abcdef", 4), "abcd...");
  EXPECT_EQ(QWidgetTool::setDotInsteadOutRangeText(L"abcd", 4), "abcd");
}

TEST(WidgetTool, FitsSizesWithoutEnlarging) {
  const struct {
    QSize size, limit, fitted;
  } cases[] = {
      {{400, 300}, {200, 300}, {200, 150}},
      {{400, 300}, {300, 200}, {266, 200}},
      {{100, 50}, {300, 200}, {100, 50}},
      {{0, 500}, {300, 200}, {0, 500}},
  };
  for (auto [size, limit, fitted] : cases) {
    QWidgetTool::calculateScaleInfo(size.rwidth(), size.rheight(), limit.width(), limit.height());
    EXPECT_EQ(size, fitted);
  }
}

TEST(WidgetTool, NinePatchStretchesOnlyTheMiddle) {
  test_support::TempDir dir;
  const QString path = QString::fromStdString(dir.Path("patch.png").value());
  EXPECT_EQ(QWidgetTool::ninePatch(path, 10, 5, 100, 50).toImage().pixelColor(50, 25).alpha(), 0);

  QImage source(30, 30, QImage::Format_RGB32);
  source.fill(Qt::red);
  QPainter(&source).fillRect(10, 5, 10, 20, Qt::blue);
  ASSERT_TRUE(source.save(path));
  QImage expected(100, 50, QImage::Format_RGB32);
  expected.fill(Qt::red);
  QPainter(&expected).fillRect(10, 5, 80, 40, Qt::blue);
  EXPECT_EQ(QWidgetTool::ninePatch(path, 10, 5, 100, 50).toImage().convertToFormat(QImage::Format_RGB32),
            expected);
}

TEST(WidgetTool, KnowsImagesByTheirContent) {
  test_support::TempDir dir;
  const std::string disguised = dir.Path("picture.jpg").value();
  const std::string text = dir.Write("text.png", "no picture").value();
  ASSERT_TRUE(
      QImage(ImageLoader().getImage("#group_avatar", "thumb")).scaled(7, 3).save(disguised.c_str(), "PNG"));

  QImage image;
  EXPECT_TRUE(QWidgetTool::openImage(image, QString::fromStdString(disguised).toStdWString()));
  EXPECT_FALSE(QWidgetTool::openImage(image, QString::fromStdString(text).toStdWString()));
  const biz::ImageInfo info = biz::getImageInfo(disguised);
  EXPECT_EQ(QSize(info.width, info.height), QSize(7, 3));
  EXPECT_FALSE(biz::getImageInfo(text).valid);
}

}  // namespace
}  // namespace client_mirel
