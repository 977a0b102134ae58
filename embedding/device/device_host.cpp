// Usage: device_host DATA_FOLDER SERVER PORT ID_TOKEN MESSAGE
// Answers on standard error: the library prints to standard output.
#include <cstdlib>
#include <iostream>
#include <string>

#include "palvex/emm_sdk.h"

class Delegate final : public PXVeltrane::EmmSdkDelegate {
 public:
  void onActiveCompletion(int32_t code, std::string message) override {
    std::cerr << "activation " << code << ' ' << message << '\n';
  }
  void onPullCompletion(int32_t code, std::string message) override {
    std::cerr << "pull " << code << ' ' << message << '\n';
  }
  void onSdkLog(std::string) override {}
};

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  Delegate delegate;
  PXVeltrane::EmmSdk* sdk = PXVeltrane::EmmSdk::shareInstance();
  sdk->init("org.example.client", "1.0.0", "42", &delegate, argv[1]);  // the folder of every file, first
  sdk->bindAccount(42);  // the user whose stored activation counts
  sdk->activate(argv[2], std::atoi(argv[3]), argv[4], sdk->getQuvid(), "tenant");  // reports to the delegate

  std::cerr << (sdk->containsSensitiveWords(argv[5]) ? "refused" : "sent") << '\n';
  std::cerr << "watermark " << sdk->getWatermarkConfig() << '\n';
  PXVeltrane::EmmSdk::freeInstance();
}
