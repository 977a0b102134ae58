// Puts every image, style rule and widget on a sheet. Set SARVANE_SCREENSHOTS to look at them.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "base_view/common/control/custom_combobox.h"
#include "base_view/common/control/custom_head_form.h"
#include "base_view/common/control/custom_menu.h"
#include "base_view/common/control/px_avatar.h"
#include "base_view/common/control/px_button_edit.h"
#include "base_view/common/control/px_phone_number_edit.h"
#include "base_view/common/control/px_red_point_button.h"
#include "base_view/common/control/px_search_edit.h"
#include "base_view/common/control/px_slide_check_box.h"
#include "base_view/common/control/toast_ui.h"
#include "base_view/style_sheets.h"
#include "base_view/tab_styles.h"
#include "base_view/view_helper.h"
#include "support/ui.h"

namespace client_mirel {
namespace {

// A grid of captioned widgets that can be photographed and checked for blank spots. Add places an
// exhibit and returns it for further set-up, and ExpectEveryExhibitVisible comes last, once each
// one has its content.
class Sheet : public QFrame {
 public:
  explicit Sheet(int columns) : columns_(columns) { setObjectName("frame_bk_1"); }

  template <typename Widget>
  Widget* Add(const QString& caption, Widget* widget, const QSize& size = {}) {
    // A default QSize is -1 by -1 and thus invalid, which leaves the widget to its natural size.
    if (size.isValid()) widget->setFixedSize(size);
    auto* label = new QLabel(caption);
    label->setObjectName("label_029");
    // An exhibit takes two grid rows, the widget above its caption. With 10 columns, the exhibit
    // added after 22 others gets row 2 * (22 / 10) = 4 and column 2, with its caption in row 5.
    // The list must therefore grow only after both positions are computed.
    const int row = 2 * (exhibits_.size() / columns_);
    const int column = exhibits_.size() % columns_;
    // Adding to the layout makes the widget a child of the sheet, which then owns it. The pointers
    // kept in exhibits_ stay good for the sheet's lifetime.
    grid_->addWidget(widget, row, column, Qt::AlignCenter);
    grid_->addWidget(label, row + 1, column, Qt::AlignCenter);
    exhibits_.append({caption, widget});
    return widget;
  }

  void ExpectEveryExhibitVisible(const QString& name) {
    ASSERT_TRUE(test_support::ShowAndWait(*this));
    test_support::ProcessEvents();
    test_support::SaveScreenshot(*this, name);
    for (const auto& [caption, widget] : exhibits_) {
      const QImage shown = grab(widget->geometry()).toImage();
      // Starting from a copy gives the blank the same size and format, so the comparison comes
      // down to pixels.
      QImage blank = shown;
      // The pixel at 4, 4 lies in the margin of the layout and stands for the background. An
      // exhibit counts as invisible when its whole area has that one colour.
      blank.fill(test_support::ColorAt(*this, {4, 4}));
      EXPECT_TRUE(shown != blank) << caption.toStdString() << " draws nothing";
    }
  }

 private:
  const int columns_;
  QGridLayout* const grid_ = new QGridLayout(this);
  QVector<QPair<QString, QWidget*>> exhibits_;
};

// Lists the object names that the application sheet styles for one widget class, so a new rule
// gets its exhibit by itself.
QStringList StyledNames(const QString& widget_class) {
  QStringList names;
  const QRegularExpression selector(widget_class + "#(\\w+)");
  for (auto match = selector.globalMatch(ApplicationStyleSheet()); match.hasNext();)
    names << match.next().captured(1);
  // A name comes up once for each of its rules. A selector with a state, such as
  // QLabel#name:hover, yields the bare name again, since \w+ stops at the colon.
  names.removeDuplicates();
  return names;
}

// Depends on how the sheet is written: one space before the brace, and image or border-image as
// the first property. The space also keeps label_1 from matching a rule for label_10.
bool IsIcon(const QString& name) {
  return ApplicationStyleSheet().contains(QRegularExpression("#" + name + " \\{ (border-)?image"));
}

// Takes the selector's class name from the widget type itself, so the rules looked up always
// belong to the widgets created.
template <typename Widget>
void AddStyled(Sheet& sheet) {
  for (const QString& name : StyledNames(Widget::staticMetaObject.className())) {
    auto* widget = new Widget;
    widget->setObjectName(name);
    // An icon gets no text, so nothing but its image can make it pass the visibility check.
    if (!IsIcon(name)) widget->setText("会议 Text");
    sheet.Add(name, widget, IsIcon(name) ? QSize(20, 20) : QSize(120, 30));
  }
}

TEST(ContactSheet, Images) {
  Sheet sheet(10);
  // The plain folders are relative to the working directory, while the one that starts with a
  // colon is in Qt's resources.
  for (const char* folder : {"images", ":/icon/images", "res/images/image_head"}) {
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.svg", "*.png"})) {
      // Qt picks the @2x variant by itself on dense screens, so it needs no exhibit of its own.
      if (file.baseName().endsWith("@2x")) continue;
      // Fits the picture into 96 by 48 with its proportions kept: 200 by 50 becomes 96 by 24, and
      // 24 by 24 becomes 48 by 48.
      const QSize size = QImage(file.filePath()).size().scaled(96, 48, Qt::KeepAspectRatio);
      sheet.Add(file.baseName(), new QLabel)->setPixmap(QIcon(file.filePath()).pixmap(size));
    }
  }
  for (const char* code :
       {glyph::kMinimize, glyph::kRestore, glyph::kMaximize, glyph::kClose, glyph::kFullScreen, glyph::kClear,
        glyph::kBack, glyph::kEyeClosed, glyph::kEyeOpen, glyph::kSearch}) {
    sheet.Add(code, new QLabel)->setPixmap(iconFontToIcon(32, Qt::white, code).pixmap(32));
  }
  sheet.ExpectEveryExhibitVisible("sheet_images");
}

// One exhibit for each styled name of these five classes. Rules for other widget classes do not
// show up here.
TEST(ContactSheet, StyleRules) {
  Sheet sheet(11);
  AddStyled<QLabel>(sheet);
  AddStyled<QToolButton>(sheet);
  AddStyled<QPushButton>(sheet);
  AddStyled<QCheckBox>(sheet);
  AddStyled<QRadioButton>(sheet);
  sheet.ExpectEveryExhibitVisible("sheet_styles");
}

TEST(ContactSheet, Widgets) {
  constexpr QSize kEditSize(200, 32);
  Sheet sheet(4);
  sheet.Add("QPXImage", new QPXImage(true), {56, 56})
      ->setImage("res/images/image_head/default_head_avatar.png");
  sheet.Add("QPXAvatar", new QPXAvatar(false), {56, 56})->setImageWording("张三");
  sheet.Add("CustomHeadForm", new CustomHeadForm(56, 56))->setBorder(2, Qt::white);
  sheet.Add("PXSlideCheckBox", new PXSlideCheckBox, {40, 20})->setChecked(true);
  sheet.Add("PXButtonEdit", new PXButtonEdit, kEditSize)->setText("secret");
  sheet.Add("PXButtonEdit", new PXButtonEdit("Send"), kEditSize)->setText("123456");
  sheet.Add("PXPhoneNumberEdit", new PXPhoneNumberEdit, {200, 40})->setAreaCode("+86");

  auto* search = sheet.Add("QPXSearchEidt", new QPXSearchEidt, kEditSize);
  search->setupUi();
  search->setText("搜索 search");

  // The rectangles are in the button's own coordinates. The 24 by 24 icon starts at 12, 12 to be
  // centred on the 48 by 48 circle, and the red point ends at the right edge, 32 + 16 = 48.
  auto* button = sheet.Add("PXRedPointButton", new PXRedPointButton, {48, 69});
  button->setBkImage("images/icon_bg_fill_circle_green.svg", {0, 0, 48, 48});
  button->setImage("images/icon-phone-answer-fill-white.svg", {12, 12, 24, 24});
  button->setDrawText("接听", {12, 52, 36, 24}, 12, Qt::white);
  button->setRedPoint(8, {32, 0, 16, 16});

  // The layout makes the menu an ordinary child of the sheet, so it is drawn in place and not as a
  // popup.
  auto* menu = sheet.Add("MyMenu", new MyMenu(nullptr));
  menu->AddCustomMenu(1, L"Mute");
  menu->AddCustomMenu(2, L"Remove");

  auto* combo = sheet.Add("CustomCombobox", new CustomCombobox, kEditSize);
  combo->setObjectName("comboBox_range");
  combo->addItem("Everyone");
  sheet.Add("frame_recording_bk", new QFrame, {246, 168})->setObjectName("frame_recording_bk");

  for (const auto type : {ToastUI::Success, ToastUI::Error}) {
    // A toast shows itself only inside a parent, so a plain widget serves as its host and is the
    // exhibit that gets checked.
    auto* toast = new ToastUI(sheet.Add("ToastUI", new QWidget, {330, 130}));
    // The delay of 1,000,000 ms keeps the toast up until the sheet has been grabbed.
    toast->showToast(
        type, type == ToastUI::Error ? "No camera" : "The host has muted everyone in the meeting", 1'000'000);
  }
  for (const int count : {2, 3}) {
    auto* tabs = sheet.Add("tabs", new QTabWidget, {332, 60});
    for (int tab = 0; tab < count; ++tab) tabs->addTab(new QWidget, "已入会(3)");
    // Each tab sheet goes with its number of tabs, so the count picks the sheet.
    tabs->setStyleSheet(count == 2 ? g_two_tab : g_three_tab);
  }
  sheet.ExpectEveryExhibitVisible("sheet_widgets");
}

}  // namespace
}  // namespace client_mirel
