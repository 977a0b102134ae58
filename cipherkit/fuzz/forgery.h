// Keys are new in every run, so an input cannot hold a message. It says how to damage a genuine one:
// its kind (1 byte), whether to repair the outermost check (1), a new size or 0 (2), and then any number of
// patches, each an offset (2), a count (1) and that many bytes.
#pragma once

#include <functional>

#include "../tests/library/device.h"
#include "cipherkit/cipherkit.h"
#include "testing/fuzz.h"

namespace library_test {

class Forgery {
 public:
  explicit Forgery(const std::string& input) : input_(input) {}

  size_t Kind(size_t count) const { return At(0) % count; }

  Bytes Of(Bytes message, const std::function<Bytes(const Bytes&)>& repair) const {
    if (Word(2) != 0) message.resize(Word(2));
    for (size_t at = 4; at + 3 < input_.size(); at += 3 + At(at + 2)) {
      for (size_t i = 0; i < At(at + 2) && at + 3 + i < input_.size(); ++i) {
        message[(Word(at) + i) % message.size()] = At(at + 3 + i);
      }
    }
    return At(1) % 2 == 1 && message.size() >= 4 ? repair(message) : message;
  }

 private:
  uint8_t At(size_t at) const { return at < input_.size() ? static_cast<uint8_t>(input_[at]) : 0; }
  size_t Word(size_t at) const { return At(at) << 8 | At(at + 1); }

  const std::string& input_;
};

/// A device in this process, with a channel to its centre and with a log that goes nowhere.
inline Device& ConnectedDevice() {
  static keycentre::KeyCentre centre;
  static Device device(centre, "1001", Device::kThisProcess);
  int err = 0;
  lib_so_log_output_regist([](int, const char*, int) {}, &err);
  return device.Connect();
}

}  // namespace library_test
