// Usage: telemetry_host LOG_FOLDER
#include <iostream>

#include "corlix/client.h"
#include "corlix/pendrel.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto* client = Corlix::ICorlixClient::GetInstance();
  client->InitClientParams(true, false, "sarvane", "linux", "12", "model", "PC", "1.0.0", "1", "1.0.0");
  client->InitUserParams("account", "tenant", "employee");
  // A host that has them hands its services here (host_services.h); without them every setting is empty and
  // nothing goes to the log hub, but the records still reach the local log.

  auto* records = Corlix::ICorlixPendrel::GetInstance();
  // Makes the folder, and its parents, where it is missing.
  records->Init(argv[1], "");
  if (!records->GetPendrelVersion()) return 1;
  records->ReportMonitorLog("65505", "ui", "chat", "send", {{"kind", "text"}});
  records->UnInit();
  std::cout << "recorded\n";
}
