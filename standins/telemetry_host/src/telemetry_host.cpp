/*
 * Serves the telemetry library from fixed settings, a configuration map that can change, and HTTPS
 * requests to one server. Requests on the long connection are queued and answer through callbacks
 * later, while uploads and log status updates block their caller. StartTelemetry registers the
 * host for all six services and opens the record log; StopTelemetry undoes this in an order that
 * lets the last records through.
 */
#include "telemetry_host/telemetry_host.h"

#include <future>

#include "base/file_util.h"
#include "base/strings.h"
#include "corlix/client.h"
#include "corlix/pendrel.h"
#include "long_connection.h"

namespace standin {
namespace {

constexpr int kStatusOk = 200;

// Status 0 means that no answer came and turns into -1, so a failure never carries the code 0. An
// HTTP status such as 404 passes through.
int FailureCode(const LinkAnswer& answer) { return answer.status != 0 ? answer.status : -1; }

// Registers one object under six interfaces. A null host withdraws them all, which is how
// StopTelemetry uses it.
void HandOver(const std::shared_ptr<TelemetryHost>& host) {
  Corlix::ICorlixClient& client = *Corlix::ICorlixClient::GetInstance();
  client.InitLogServiceProxy(host);
  client.InitConfigCenterProxy(host);
  client.InitAppContextProxy(host);
  client.InitOqmServiceProxy(host);
  client.InitI18nManagerProxy(host);
  client.InitOpsServiceProxy(host);
}

}  // namespace

TelemetryHost::TelemetryHost(TelemetrySettings settings)
    : settings_(std::move(settings)), configuration_(settings_.configuration) {}

void TelemetryHost::SetConfiguration(const std::string& key, const std::string& value) {
  const std::lock_guard lock(configuration_mutex_);
  configuration_[key] = value;
}

void TelemetryHost::WaitForLongConnection() {
  const auto reached = std::make_shared<std::promise<void>>();
  const std::future<void> answered = reached->get_future();
  // Posts a marker behind the requests already queued and waits for it, which rests on the queue
  // running tasks in order. If the queue refuses the marker there is nothing to wait for. The
  // shared pointer keeps the promise alive until the task is done with it.
  if (long_connection_.Post([reached] { reached->set_value(); })) answered.wait();
}

std::string TelemetryHost::GetLocalizedString(const std::string& key) {
  const auto found = settings_.texts.find(key);
  return found == settings_.texts.end() ? key : found->second;
}

std::string TelemetryHost::GetLocalConfigStringEx(const std::string& key, const std::string& fallback) {
  // SetConfiguration may run on another thread, so the value is copied out while the lock is held.
  const std::lock_guard lock(configuration_mutex_);
  const auto found = configuration_.find(key);
  return found == configuration_.end() ? fallback : found->second;
}

void TelemetryHost::CustomLogService(Corlix::CorlixLogLevel level, const std::string& line) {
  // Calling an empty std::function would throw, so without a log the line is dropped.
  if (settings_.log) settings_.log(level, line);
}

void TelemetryHost::ZrpRequest(const std::string& path, const Bytes& body, const Headers& headers,
                               const RequestOk& ok, const RequestFail& fail) {
  // The task runs after this call has returned, so the body, headers and callbacks are captured by
  // value. The URL is built beforehand, which spares the task a pointer to the host.
  long_connection_.Post(
      [url = GetCorlixHost() + path, bytes = std::string(body.begin(), body.end()), headers, ok, fail] {
        const LinkAnswer answer = Exchange(url, headers, bytes);
        // Only 200 counts as success here; a 204, say, reaches `fail` with that code.
        if (answer.status != kStatusOk) return fail(FailureCode(answer), answer.body);
        ok({}, Bytes(answer.body.begin(), answer.body.end()));
      });
}

// Works on the caller's thread: the file is read whole into memory, and one of the callbacks has
// run by the time this returns.
void TelemetryHost::UploadFile(const base::FilePath& file, const UploadOk& ok, const UploadFail& fail) {
  std::string contents;
  if (!base::ReadFileToString(file, &contents)) return fail(0, -1, "the file cannot be read");
  const LinkAnswer answer = Exchange(GetCorlixHost() + "/r/file/upload", {}, contents);
  if (answer.status != kStatusOk) return fail(0, FailureCode(answer), answer.body);
  ok(0, answer.body, "");
}

bool TelemetryHost::IsMirelMirelConv(const std::string& cid) { return base::StartsWith(cid, "external-"); }

void TelemetryHost::UpdateLocalLogStatus(const std::string& media_id, const std::string& log_id) {
  // The answer is ignored, so a failed update goes unnoticed by the caller.
  Exchange(GetCorlixHost() + "/r/ops/localLogStatus", {{"mediaId", media_id}, {"logId", log_id}}, "");
}

void StartTelemetry(const std::shared_ptr<TelemetryHost>& host) {
  const TelemetrySettings& settings = host->settings();
  Corlix::ICorlixClient& client = *Corlix::ICorlixClient::GetInstance();
  // The parameters and services are in place before Init opens the record log, so the library can
  // reach the host from its first record on.
  client.InitClientParams(/*enable=*/true, /*lite=*/false, settings.package_name, "linux", "12", "stand-in",
                          "PC", settings.app_version, /*build_version=*/"1", settings.app_version);
  client.InitUserParams(settings.account_id, settings.tenant_id, settings.employee_code);
  HandOver(host);
  const base::FilePath folder = base::GetHomeDir().Append(settings.package_name).Append("log/pendrellogs");
  Corlix::ICorlixPendrel::GetInstance()->Init(folder.value(), "");
}

// The order matters. UnInit delivers the pending records, which may queue requests; the wait lets
// these be answered; only then are the services withdrawn that the answers may still need.
void StopTelemetry(TelemetryHost& host) {
  Corlix::ICorlixPendrel::GetInstance()->UnInit();
  host.WaitForLongConnection();
  HandOver(nullptr);
}

}  // namespace standin
