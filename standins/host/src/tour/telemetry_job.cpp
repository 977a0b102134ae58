/*
 * Starts the telemetry services with the settings from the arguments, reports one event that
 * carries the note, uploads the local log and stops the services again.
 */
#include <memory>

#include "corlix/log.h"
#include "corlix/pendrel.h"
#include "telemetry_host/telemetry_host.h"
#include "tour/jobs.h"

namespace host {

// The library keeps its logs below the home folder.
Json UploadLog(const Job& job) {
  standin::TelemetrySettings settings;
  settings.server = job.arguments.at("server");
  settings.access_key = job.arguments.at("access_key");
  settings.secret_key = job.arguments.at("secret_key");
  settings.app_version = job.version;
  const std::string note = job.arguments.at("note");
  const auto services = std::make_shared<standin::TelemetryHost>(settings);

  standin::StartTelemetry(services);
  Corlix::ICorlixPendrel::GetInstance()->ReportMonitorLog("65505", "ui", "tour", "stop", {{"note", note}});
  // The callbacks write to these through references, and they are read once StopTelemetry has
  // returned.
  bool uploaded = false;
  std::string reason;
  Corlix::ICorlixLog::GetInstance()->UploadLocalLog(
      "", [&](const std::string&) { uploaded = true; }, [&](const std::string& text) { reason = text; });
  standin::StopTelemetry(*services);

  // If neither callback has run by now, the job fails with an empty reason.
  Require(uploaded, "the logs were not uploaded: " + reason);
  return nullptr;
}

}  // namespace host
