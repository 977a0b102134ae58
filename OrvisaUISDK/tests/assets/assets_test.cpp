/*
 * Checks the bundled style sheets, images and fonts against what the program uses. The fixture
 * turns Qt's log messages into failures, since Qt merely logs many asset problems and carries on.
 * Image names are collected by searching the sheets and the source tree, so a newly named image is
 * covered without a change here.
 */
#include <gmock/gmock.h>

#include <QDirIterator>
#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>

#include "base_view/style_sheets.h"
#include "base_view/tab_styles.h"
#include "base_view/view_helper.h"
#include "support/ui.h"
#include "testing/paths.h"

namespace client_mirel {
namespace {

// Returns each whole match in order of appearance, repeats included.
QStringList Matches(const QString& text, const char* pattern) {
  QStringList found;
  for (auto match = QRegularExpression(pattern).globalMatch(text); match.hasNext();)
    found << match.next().captured();
  return found;
}

/// Fails the test on any warning of Qt's.
class Assets : public testing::Test {
  void SetUp() override {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
      ADD_FAILURE() << message.toStdString();
    });
  }
  // Handing back Qt's default handler keeps messages logged after this test from being counted as
  // failures.
  void TearDown() override { qInstallMessageHandler(nullptr); }
};

TEST_F(Assets, EverySheetIsAsciiAndParses) {
  const QFileInfoList files = QDir(":/qss").entryInfoList();
  // Guards against an empty resource folder, with which the loop over the files would pass without
  // checking one.
  EXPECT_TRUE(files.contains(QFileInfo(":/qss/qmenu.qss")));
  QStringList sheets = {g_two_tab, g_three_tab};
  for (const QFileInfo& file : files) sheets << BundledStyleSheet(file.baseName());
  for (const QString& sheet : sheets) {
    // A character beyond ASCII takes more bytes in UTF-8 than units in a QString, for example 2
    // against 1 for é, so equal sizes mean pure ASCII.
    EXPECT_EQ(sheet.toUtf8().size(), sheet.size());
    QWidget widget;
    widget.setStyleSheet(sheet);
    // Polishing makes Qt apply the sheet now, without the widget having to be shown.
    widget.ensurePolished();
  }
}

TEST_F(Assets, EveryImageThatASheetOrTheCodeNamesLoads) {
  QString texts = ApplicationStyleSheet() + g_two_tab + g_three_tab;
  const QString sources = QString::fromStdString(test_support::SourcePath("OrvisaUISDK/src"));
  for (QDirIterator files(sources, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    texts += file.readAll();
  }
  // Finds literal paths only. A name built at run time, such as images/%1.png, does not match
  // because % is outside the character class.
  QStringList paths = Matches(texts, R"((:/icon/|res/)?images/[\w/-]+\.(png|svg))");
  paths.removeDuplicates();
  // A lower bound, so that a wrong source path or pattern cannot pass by finding nothing.
  EXPECT_GT(paths.size(), 50);
  for (const QString& path : paths) EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
}

TEST_F(Assets, FontsHaveTheirGlyphs) {
  for (const QFont& font : {getFontIcon(16), getFontQnIcon(16), getFontAltIcon(16)}) {
    EXPECT_TRUE(QFontDatabase().families().contains(font.family()));
    for (const char* code :
         {glyph::kMinimize, glyph::kRestore, glyph::kMaximize, glyph::kClose, glyph::kFullScreen,
          glyph::kClear, glyph::kBack, glyph::kEyeClosed, glyph::kEyeOpen, glyph::kSearch}) {
      EXPECT_TRUE(QRawFont::fromFont(font).supportsCharacter(iconFontText(code))) << code;
    }
  }
  // The interface shows Chinese text, so the default font has to cover it as well.
  EXPECT_TRUE(QRawFont::fromFont(QApplication::font()).supportsCharacter(QChar(u'会')));
}

}  // namespace
}  // namespace client_mirel
