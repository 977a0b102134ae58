#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "manager/meeting_rules/pending_updates.h"
#include "manager/member_roster.h"

namespace client_mirel {

/// The order of the online members, which the meeting's host sets by dragging and every member
/// follows. GUI thread only.
class MemberOrder {
 public:
  /// The pause in dragging after which the new order is sent.
  static constexpr std::chrono::milliseconds kSendDelay{3500};

  /// `send` hands the comma-separated user ids to the others.
  MemberOrder(MemberRoster& roster, PendingUpdates& updates, std::function<void(const std::string&)> send,
              std::chrono::milliseconds send_delay = kSendDelay);

  /// The host has dragged the online members into `order`.
  void Dragged(const MemberRoster::Clients& order);
  /// The host's order has come. Members that it leaves out keep their places behind those it names.
  void Take(const std::vector<std::string>& user_ids);
  /// An order not sent yet is dropped.
  void stopNotifySortTimer() { sort_timer_.stop(); }

 private:
  /// Each drag starts the pause anew.
  void startNotifySortTimer() { sort_timer_.start(); }
  void notifySortMembers();

  MemberRoster& roster_;
  PendingUpdates& updates_;
  std::function<void(const std::string&)> send_;
  QTimer sort_timer_;
};

}  // namespace client_mirel
