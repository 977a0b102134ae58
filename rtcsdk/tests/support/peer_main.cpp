// Another member of a test's meeting: rtcsdk_peer URL ID [i420|audio-only]. It obeys one command a line,
// answers each with one line, and leaves when its input closes.

#include <iostream>

#include "support/log_folder.h"
#include "support/participant.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string flavour = argc > 3 ? argv[3] : "";
  const rtcsdk_test::LogFolder log;
  rtcsdk_test::Participant member({argv[1], argv[2], flavour != "audio-only", flavour != "i420"});
  if (member.events.Await(OVRTCMediaSdk::kRTCEventIceConnected).empty()) {
    std::cerr << log.Text();
    return 1;
  }

  for (std::string command, argument; std::cin >> command >> argument;) {
    nlohmann::json answer;
    if (command == "share") {
      argument == "on" ? member.Share() : member.StopSharing();
    } else if (command == "chat") {
      const nlohmann::json content = {{"source", argv[2]}, {"text", argument}};
      member.connection->sendData(nlohmann::json{{"type", "chatMsg"}, {"content", content}}.dump());
    } else if (command == "watch") {
      rtcsdk_test::PictureView& view = member.ViewOf(argument);
      std::uint32_t color = 0;
      std::cin >> color;
      answer = {{"shown", view.Shows(color)}, {"format", view.latest().format}};
    }
    std::cout << answer << std::endl;
  }
}
