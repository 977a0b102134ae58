/*
 * Runs two jobs against the device guard, one on the management SDK itself and one through a
 * plug-in loaded at run time. PullPolicy activates against a server on this machine and then asks
 * the SDK about each given text; GuardText hands the plug-in a strategy from the job's arguments
 * and asks about a single text. Failed steps become exceptions through Require.
 */
#include <dlfcn.h>

#include "base/file_util.h"
#include "base/utf.h"
#include "palvex/emm_sdk.h"
#include "quibop/palvex.h"
#include "tour/jobs.h"

namespace host {
namespace {

constexpr int kActivated = 1;

/// The SDK for the length of one job. Its commands block, and report before they return.
class DeviceManagement final : public PXVeltrane::EmmSdkDelegate {
 public:
  // Frees the instance that operator-> hands out, so no pointer from it may be kept beyond the
  // job.
  ~DeviceManagement() { PXVeltrane::EmmSdk::freeInstance(); }

  PXVeltrane::EmmSdk* operator->() const { return PXVeltrane::EmmSdk::shareInstance(); }

  void onActiveCompletion(int32_t code, std::string message) override {
    activated = code == kActivated;
    last_word = std::move(message);
  }
  void onPullCompletion(int32_t /*code*/, std::string /*message*/) override {}
  void onSdkLog(std::string /*text*/) override {}

  bool activated = false;
  std::string last_word;
};

/// A plug-in needs no manifest when the host knows its class.
by::com_ptr<IPalvex> OpenGuardPlugin() {
  const std::string path = base::GetExecutableDirectory().Append("quibop_palvex.so").value();
  // The handle stays open, because the code of the returned object lives in the library. A failed
  // load skips dlsym and ends in the same complaint as a missing entry point.
  void* const library = ::dlopen(path.c_str(), RTLD_NOW);
  void* const entry = library ? ::dlsym(library, "DllGetClassObject") : nullptr;
  Require(entry, "cannot load " + path);
  by::com_ptr<IPalvex> guard;
  by::CreateInstance(reinterpret_cast<DefineDllGetClassObject>(entry), CLSID_IPalvex,
                     by::__uuid_s<IPalvex>::iid, guard.out());
  Require(static_cast<bool>(guard), "the plug-in has no device guard");
  return guard;
}

}  // namespace

Json PullPolicy(const Job& job) {
  DeviceManagement sdk;
  sdk->bindAccount(std::stoll(job.arguments.at("user").get<std::string>()));
  // The delegate is handed over before activate(), whose outcome the next check reads from its
  // fields.
  sdk->init("sarvane", job.version, "1", &sdk, job.data_folder.value());
  sdk->activate("127.0.0.1", job.arguments.at("port"), job.arguments.at("id_token"), sdk->getQuvid(),
                job.arguments.at("tenant"));
  Require(sdk.activated, "not activated: " + sdk.last_word);

  Json refused = Json::array();
  for (const Json& text : job.arguments.at("texts")) {
    if (sdk->containsSensitiveWords(text)) refused.push_back(text);
  }
  return {{"refused", refused}};
}

Json GuardText(const Job& job) {
  const by::com_ptr<IPalvex> guard = OpenGuardPlugin();
  // The plug-in opens no connection: it asks the host for the strategy.
  const auto fetch = [strategy = job.arguments.at("strategy").dump()](const PalvexResponseCallback& respond) {
    // The closure owns the strategy's JSON text, so it does not depend on the job's arguments.
    respond(0, strategy);
  };
  Require(guard->Init(base::UTF8ToWide(job.data_folder.value()), fetch), "the strategy was not taken");

  std::wstring matched;
  // The result is read from `matched` alone, which stays empty when the guard writes nothing
  // there.
  guard->ContainsSensitiveWords(base::UTF8ToWide(job.arguments.at("text").get<std::string>()), matched);
  return {{"matched", base::WideToUTF8(matched)}};
}

}  // namespace host
