// What the meeting itself never reaches, or only with a host's faulty texts.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>

#include "OrvisaUISDK/global_data.h"
#include "base_view/utility/i18n/text_format.h"
#include "base_view/view_helper.h"
#include "support/ui.h"
#include "view/common/form_parts.h"
#include "view/controls/control_events.h"
#include "view/member_panel/apply_meeting_view.h"
#include "view/member_panel/main_meeting_right_view.h"

namespace client_mirel {
namespace {

TEST(TextFormat, FillsPlaceholdersInOrderAndLeavesTheRestAlone) {
  // Texts fill %d, %lld and %s in turn, and a %s inside an inserted text is not filled again. %n,
  // %5s and a lone % stay as they are, %% becomes %, and a placeholder stays when the texts run
  // out.
  const struct {
    const char* format;
    const char* text;
  } cases[] = {
      {"%d of %lld", "a%s of b"}, {"%n%s %5s 100%% %", "%na%s %5s 100% %"}, {"%s %s %s", "a%s b %s"}};
  for (const auto& row : cases) EXPECT_EQ(FormatText(row.format, {"a%s", "b"}), row.text);
  // The full result takes nine bytes in UTF-8, three for each character. A limit of 8 drops the
  // whole last character instead of splitting it, which leaves six.
  EXPECT_EQ(FormatText("等%s", {"人人"}, 8), "等人");
}

TEST(MemberRow, ChoosesItsTextsByLanguageAndOutlivesItsMember) {
  auto member = std::make_unique<OVFeedClient>();
  member->UpdateParticipant([](OVParticipant& record) {
    record.displayName = "王芳";
    record.translationName = "Wang Fang";
    record.alternativeInfo = "财务处";
  });
  ListItem row;
  // The row takes up a changed language only when it is refreshed, so the refresh has to follow
  // the assignment.
  const auto texts = [&](int language) {
    GlobalData::LANGUAGE = language;
    row.RefreshInfo();
    return row.findChild<QLabel*>("label_name")->text() + '/' + row.findChild<QLabel*>("label_info")->text();
  };
  row.SetItem(member.get());
  EXPECT_EQ(texts(1), "王芳/财务处");
  // No info line was set for this language, so a dash stands in its place.
  EXPECT_EQ(texts(0), "Wang Fang/-");
  // Destroys the member while the row still shows it; the refresh must cope with that, and the row
  // then reports no client.
  member.reset();
  row.RefreshInfo();
  EXPECT_FALSE(row.GetClient());
}

TEST(MemberRow, CutsALongNameToLeaveItsTagsWhole) {
  OVFeedClient member;
  member.isHost = true;
  member.UpdateParticipant([](OVParticipant& record) { record.displayName = std::string(80, 'w'); });
  // The expected cut is worked out with the label's own font, since another one would give other
  // widths.
  const QFontMetrics metrics(getTextFont(14));
  const QString tag = Localized("meeting_host");
  ListItem joined;
  ListItemOffline invited;
  // Only a joined member's row keeps 20 px free beside the tags.
  const std::pair<MemberRow*, int> rows[] = {{&joined, 20}, {&invited, 0}};
  for (const auto& [row, reserve] : rows) {
    row->SetItem(&member);
    const auto* label = row->findChild<QLabel*>("label_name");
    // With a label of 200 px and a tag of 30 px, the name gets 150 px in a joined row and 170 px
    // in an invited one.
    const int room = label->width() - metrics.horizontalAdvance(tag) - reserve;
    EXPECT_EQ(label->text(),
              metrics.elidedText(std::string(80, 'w').c_str(), Qt::ElideRight, room) + " (" + tag + ")");
  }
}

TEST(MemberPanel, MovesASingleMemberBetweenItsLists) {
  OVFeedClient member;
  member.key = member.memberUserId = "7";
  MainMeetingRightViewUI panel;
  panel.createQt({}, nullptr);
  const VariantPtr event = MakeVariantMap({{"client", &member}, {"event", 2}});
  const auto* tabs = panel.findChild<QTabWidget*>();

  panel.addOnlineMeetingMember(event);
  panel.setMediaState(event);
  EXPECT_TRUE(panel.findChild<QLabel*>("label_micro_off"));
  panel.removeOnlineMeetingMember(event);
  // The row's widget stays in the panel without a client after the member has moved, so findChild
  // still returns it.
  EXPECT_FALSE(panel.findChild<ListItem*>()->GetClient());
  EXPECT_EQ(panel.findChild<ListItemOffline*>()->GetClient(), &member);
  EXPECT_TRUE(tabs->tabText(0).endsWith("(0)") && tabs->tabText(1).endsWith("(1)"));
  panel.addOnlineMeetingMember(event);
  EXPECT_FALSE(panel.findChild<ListItemOffline*>()->GetClient());
}

TEST(MemberPanel, ItsViewsDoWithoutAParentAndIgnoreCallsOutOfTurn) {
  const std::shared_ptr<BaseQtView> views[] = {std::make_shared<MainMeetingRightView>(),
                                               std::make_shared<AppluMeetingView>()};
  for (const auto& view : views) {
    // Disposing of a view that was never created has to be harmless.
    view->dispose();
    view->create(nullptr);
    QWidget* widget = view->getWidget();
    // A second create must keep the widget of the first, which is a window of its own for want of
    // a parent.
    view->create(nullptr);
    ASSERT_TRUE(widget && widget == view->getWidget() && widget->isWindow());
    test_support::SaveScreenshot(*widget, "bare_" + widget->objectName());
    view->dispose();
    // Neither call may bring the widget back after dispose.
    view->notify(member_panel_event::kShowApplyTab, nullptr);
    view->show();
    EXPECT_FALSE(view->getWidget());
  }
}

}  // namespace
}  // namespace client_mirel
