#pragma once

#include <gmock/gmock.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "base/file_util.h"
#include "quibop/extension_manager.h"

/// Runs a test as a host with the sample extensions beside it. The framework looks beside the executable, so
/// the test starts a copy of this program in a folder of its own, and its body runs there.
class Installation : public testing::Test, public qnextension::IQNExtensionLogger {
 protected:
  /// False in the starting process, once the copy has run the test.
  bool Enter();

  void Log(int /*level*/, std::string text) override {
    const std::lock_guard lock(log_mutex_);
    log_ += text + '\n';
  }

  void Write(const std::string& file, const std::string& contents);
  nlohmann::json Read(const std::string& file);
  /// Adds an artifact with one point to the configuration.
  void AddArtifact(const std::string& name, nlohmann::json manifest, const std::string& iid,
                   const nlohmann::json& extensions);

  template <typename Interface>
  by::com_ptr<Interface> OfPoint(const std::string& id) {
    by::com_ptr<Interface> object;
    manager_.GetExtension(id, object.out());
    return object;
  }

  template <typename Interface>
  by::com_ptr<Interface> ById(const std::string& id) {
    by::com_ptr<Interface> object;
    manager_.GetExtensionById(id, object.out());
    return object;
  }

  const base::FilePath folder_ = base::GetExecutableDirectory();
  qnextension::QNExtensionManagerImpl manager_;
  std::mutex log_mutex_;
  std::string log_;
};
