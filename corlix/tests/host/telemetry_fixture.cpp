#include "telemetry_fixture.h"

#include "base/file_util.h"
#include "base/strings.h"
#include "corlix/pendrel.h"

TelemetryTest::TelemetryTest() {
  for (const char* name :
       {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
    ::unsetenv(name);
  standin::TelemetrySettings settings;
  settings.server = "127.0.0.1:" + std::to_string(server_.port());
  settings.access_key = server_.facts()["access_key"];
  settings.secret_key = server_.facts()["secret_key"];
  settings.log = [this](Corlix::CorlixLogLevel level, const std::string& line) {
    const std::lock_guard lock(lines_mutex_);
    lines_.emplace_back(level, line);
  };
  host_ = std::make_shared<standin::TelemetryHost>(settings);
  standin::StartTelemetry(host_);
}

TelemetryTest::~TelemetryTest() { standin::StopTelemetry(*host_); }

void TelemetryTest::Drain() {
  Corlix::ICorlixPendrel::GetInstance()->UnInit();
  host_->WaitForLongConnection();
}

Corlix::ICorlixNetwork::Ok TelemetryTest::Ok() {
  return [this](const std::string& text) { calls_.push_back("ok:" + text); };
}

Corlix::ICorlixNetwork::Fail TelemetryTest::Fail() {
  return [this](int code, const std::string& reason) {
    calls_.push_back("fail:" + std::to_string(code) + ':' + reason);
  };
}

Texts TelemetryTest::ErrorLines() {
  const std::lock_guard lock(lines_mutex_);
  Texts errors;
  for (const auto& [level, line] : lines_) {
    if (level == Corlix::CorlixLogLevel::kError) errors.push_back(line);
  }
  return errors;
}

std::string TelemetryTest::AllLines() {
  const std::lock_guard lock(lines_mutex_);
  std::string text;
  for (const auto& [level, line] : lines_) text += line + '\n';
  return text;
}

std::vector<json> TelemetryTest::RequestsTo(const std::string& path) {
  std::vector<json> requests;
  for (const json& request : server_.Order("requests")) {
    if (request["path"] == path) requests.push_back(request);
  }
  return requests;
}

void TelemetryTest::Script(const std::string& path, json answer) {
  answer["path"] = path;
  server_.Order("script", answer);
}

std::vector<json> TelemetryTest::LocalLines() {
  std::vector<json> lines;
  for (const base::FilePath& file : base::ListDirectory(home_.Path("sarvane/log/pendrellogs"))) {
    std::string text;
    base::ReadFileToString(file, &text);
    for (const std::string& line : base::SplitString(text, "\n")) {
      if (!line.empty()) lines.push_back(json::parse(line));
    }
  }
  return lines;
}

Texts TelemetryTest::Committed(const std::string& type, const std::string& road) {
  Texts records;
  for (const json& commit : server_.Order("commits")) {
    if (commit["bizType"] != type || commit["road"] != road) continue;
    for (const json& record : commit["logs"]) records.push_back(record);
  }
  return records;
}
