/*
 * Joins the console, the relay and the two flows on one worker thread. Console orders are posted
 * there and waited for; relay messages are posted without waiting and handed out by type. As the
 * flows run only on that worker, they need no locks of their own.
 */
#include "meetings/meeting_client.h"

#include <future>

namespace host {
namespace {

// A new message type needs a row here or in `kCallMessages`; without one it is announced but moves
// no flow.
constexpr std::pair<const char*, void (MeetingFlow::*)(const Json&)> kMeetingMessages[] = {
    {"created", &MeetingFlow::OnCreated},       {"invited", &MeetingFlow::OnInvited},
    {"admitted", &MeetingFlow::OnAdmitted},     {"members", &MeetingFlow::OnMembers},
    {"applicants", &MeetingFlow::OnApplicants}, {"decision", &MeetingFlow::OnDecision},
    {"rules", &MeetingFlow::OnRules},           {"uninvited", &MeetingFlow::OnUninvited},
};

constexpr std::pair<const char*, void (CallFlow::*)(const Json&)> kCallMessages[] = {
    {"calling", &CallFlow::OnCalling},
    {"ringing", &CallFlow::OnRinging},
    {"withdrawn", &CallFlow::OnWithdrawn},
    {"failed", &CallFlow::OnFailed},
};

}  // namespace

MeetingClient::MeetingClient(Console& console) : console_(console) {
  OfferOnWorker("sign_in", [this](const Json& order) {
    // The task runs after this callback has returned, so it holds its own copy of the message.
    relay_.Connect(order.at("relay"), [this](Json message) { worker_.Post([=] { Receive(message); }); });
    relay_.Send("sign_in", {{"user", order.at("user")}});
  });
  OfferOnWorker("start_meeting",
                [this](const Json& order) { meeting_.Start(order.at("code"), order.at("topic")); });
  OfferOnWorker("join_meeting", [this](const Json& order) { meeting_.Join(order.at("code")); });
  OfferOnWorker("call", [this](const Json& order) { call_.Place(order.at("peer"), order.at("video")); });
}

// Finishing in the body comes before any member is destroyed, while posted tasks may still use
// them.
MeetingClient::~MeetingClient() { worker_.Finish(); }

void MeetingClient::OfferOnWorker(const std::string& name, std::function<void(const Json&)> order) {
  console_.Offer(name, [this, order = std::move(order)](const Json& arguments) {
    // Capturing by reference works because `done.get()` keeps this frame alive until the task has
    // run; it also rethrows what the order threw, which the console turns into an error answer.
    // The shared pointer makes the posted closure copyable, which a packaged task is not.
    const auto task = std::make_shared<std::packaged_task<void()>>([&] { order(arguments); });
    std::future<void> done = task->get_future();
    worker_.Post([task] { (*task)(); });
    done.get();
    return nullptr;
  });
}

void MeetingClient::Receive(const Json& message) {
  const std::string type = message.at("type");
  // The names in both tables differ, so at most one step runs, and it runs before the
  // announcement.
  for (const auto& [name, step] : kMeetingMessages) {
    if (type == name) (meeting_.*step)(message);
  }
  for (const auto& [name, step] : kCallMessages) {
    if (type == name) (call_.*step)(message);
  }
  if (type == "setting") {
    ui_->UpdateMeetingConfig(message.at("user"), message.at("key"), message.at("value"), message.at("code"));
  }
  // Tickets hold the token, so only these two fields are shown.
  console_.Announce(type, Json::array({message.value("key", ""), message.value("value", "")}));
}

}  // namespace host
