// The member panel's list of joined members as the whole lists that the meeting sends change.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <deque>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "manager/payload.h"
#include "view/member_panel/main_meeting_right_view_ui.h"
#include "view/member_panel/member_row.h"

namespace client_mirel {
namespace {

struct Lists {
  const char* name;
  std::vector<std::vector<int>> steps;  // Members by number; the first step is shown before the change.
  bool keeps_rows;                      // Whether each member that stays keeps the widget of its row.
};

void PrintTo(const Lists& lists, std::ostream* out) { *out << lists.name; }

class MemberRows : public testing::Test {
 protected:
  MemberRows() : members_(10) {
    for (std::size_t number = 0; number < members_.size(); ++number) {
      OVFeedClient& member = members_[number];
      member.key = member.memberUserId = std::to_string(number);
      member.UpdateParticipant([&](OVParticipant& record) { record.displayName = "Member " + member.key; });
      // Neighbours differ, so that a row which took its neighbour's member would have to change.
      member.audioMuted = number % 2 == 0;
    }
    panel_.createQt({}, nullptr);
    panel_.show();
  }

  void Show(const std::vector<int>& numbers) {
    std::vector<OVFeedClient*> online;
    for (int number : numbers) online.push_back(&members_[number]);
    panel_.updateMeetingInfo(MakeVariantMap({{"b_refresh", true}, {"online_array", ToArray(online)}}));
    QApplication::processEvents();
  }

  /// The member of each shown row, top down, and the row of each.
  std::vector<int> Shown(std::map<int, const QWidget*>* rows = nullptr) {
    const auto* list = panel_.findChild<QListWidget*>("list_in_meeting");
    std::vector<int> shown;
    for (int i = 0; i < list->count(); ++i) {
      if (list->isRowHidden(i)) continue;
      const auto* row = qobject_cast<const MemberRow*>(list->itemWidget(list->item(i)));
      const int number = row && row->GetClient() ? std::stoi(row->GetClient()->key) : -1;
      shown.push_back(number);
      if (rows) (*rows)[number] = row;
    }
    return shown;
  }

  std::deque<OVFeedClient> members_;
  MainMeetingRightViewUI panel_;
};

class MemberRowsTest : public MemberRows, public testing::WithParamInterface<Lists> {};

TEST_P(MemberRowsTest, RowsShowTheListInItsOrder) {
  const auto& steps = GetParam().steps;
  Show(steps.front());
  std::map<int, const QWidget*> before;
  ASSERT_EQ(Shown(&before), steps.front());
  for (std::size_t step = 1; step < steps.size(); ++step) {
    Show(steps[step]);
    std::map<int, const QWidget*> after;
    ASSERT_EQ(Shown(&after), steps[step]) << "step " << step;
    if (!GetParam().keeps_rows) continue;
    for (const auto& [number, row] : after) {
      if (before.count(number)) {
        EXPECT_EQ(row, before[number]) << "member " << number << ", step " << step;
      }
    }
    before = after;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MemberRowsTest,
    testing::Values(Lists{"OneJoinsOnTop", {{0, 1, 2, 3}, {9, 0, 1, 2, 3}}, true},
                    Lists{"OneJoinsBetween", {{0, 1, 2, 3}, {0, 1, 9, 2, 3}}, true},
                    Lists{"OneJoinsLast", {{0, 1, 2, 3}, {0, 1, 2, 3, 9}}, true},
                    Lists{"TheFirstJoinsAndLeaves", {{}, {4}, {}}, true},
                    Lists{"MembersLeaveOneByOne", {{0, 1, 2, 3}, {1, 2, 3}, {1, 3}, {1}}, true},
                    Lists{
                        "OneJoinsBesideRowsLeftOver", {{0, 1, 2, 3}, {0, 1}, {0, 9, 1}, {0, 9, 1, 2}}, true},
                    Lists{"TwoJoin", {{0, 1, 2, 3}, {9, 0, 1, 8, 2, 3}}, false},
                    Lists{"OneLeavesAndAnotherJoins", {{0, 1, 2, 3}, {0, 9, 2, 3}}, false},
                    Lists{"TwoSwap", {{0, 1, 2, 3}, {1, 0, 2, 3}}, false},
                    Lists{"OneJoinsAndTwoSwap", {{0, 1, 2, 3}, {9, 1, 0, 2, 3}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A row that keeps its member when one member comes or goes is not bound again, yet must show what changed in
// that member: the meeting says only that the lists changed.
TEST_F(MemberRows, WhatChangedInMembersWhoKeepTheirRowsIsShown) {
  // Tall enough for every row to be in sight: one out of sight is refreshed when it comes into sight.
  panel_.resize(panel_.width(), 700);
  const auto row_of = [this](int number) {
    std::map<int, const QWidget*> rows;
    Shown(&rows);
    return rows.at(number);
  };
  const auto microphone_of = [&](int number) {
    for (const char* name : {"label_micro_on", "label_micro_off"}) {
      if (row_of(number)->findChild<QWidget*>(name)) return std::string(name);
    }
    return std::string();
  };
  const auto name_of = [&](int number) {
    return row_of(number)->findChild<QLabel*>("label_name")->text().toStdString();
  };
  const auto rename = [this](int number, const std::string& name) {
    members_[number].UpdateParticipant([&](OVParticipant& record) { record.displayName = name; });
  };
  for (const std::vector<int>& after :
       std::vector<std::vector<int>>{{1, 2, 3}, {9, 0, 1, 2, 3}, {0, 1, 2, 3}}) {
    Show({0, 1, 2, 3});
    ASSERT_EQ(microphone_of(2), "label_micro_off");
    ASSERT_EQ(name_of(2), "Member 2");
    members_[2].audioMuted = false;
    rename(2, "Renamed");
    Show(after);
    EXPECT_EQ(microphone_of(2), "label_micro_on") << after.size() << " members";
    EXPECT_EQ(name_of(2), "Renamed") << after.size() << " members";
    members_[2].audioMuted = true;
    rename(2, "Member 2");
  }
}

}  // namespace
}  // namespace client_mirel
