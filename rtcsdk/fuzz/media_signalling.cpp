// Each line of the input is one message of the media server.

#include <glog/logging.h>

#include "RTCUtils/json_util.h"
#include "base/strings.h"
#include "rtcsdk/logger.h"
#include "rtcsdk/signaling_connection.h"
#include "support/fake_transport.h"
#include "support/signaling_listener.h"
#include "testing/fuzz.h"

void test_support::Fuzz(const std::string& input) {
  using namespace OVRTCMediaSdk;
  FLAGS_minloglevel = google::GLOG_FATAL;
  rtcsdk_test::FakeTransport transport;
  rtcsdk_test::SignalingListener listener;
  OVRTCMediaSignalingConnection signaling(&transport, true, Json::object(), Json::object(), Json::object(),
                                          &listener);
  transport.OpenAndRegister();
  for (const std::string& line : base::SplitString(input, "\n")) {
    MaskSecrets(line);
    if (const auto message = ParseJson(line)) transport.Deliver(*message);
  }
}
