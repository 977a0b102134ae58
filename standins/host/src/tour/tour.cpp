/*
 * Registers every job of the table with the console, and wraps the arguments of an order into the
 * Job that the function expects.
 */
#include "tour/tour.h"

#include "tour/jobs.h"

namespace host {
namespace {

constexpr std::pair<const char*, Json (*)(const Job&)> kJobs[] = {
    {"serve_key_centre", ServeKeyCentre}, {"libwirehub.so", CallOtherProcess},
    {"libcipherkit.so", EncryptMessage},  {"extbridge.so", LoadExtensions},
    {"minicard.so", ReadCardItem},        {"quibop_chatmenu.so", ReadChatButton},
    {"quibop_palvex.so", GuardText},      {"libPalvex_SDK_UOS.so", PullPolicy},
    {"libcorlix.so", UploadLog},          {"libpatchcore.so", HashFile},
};

}  // namespace

void OfferTourOrders(Console& console, const base::FilePath& data_folder, const std::string& version) {
  for (const auto& [name, job] : kJobs) {
    // Folder and version are copied, as the handler outlives this call. The Job only refers to
    // `arguments`, so a job must not keep it.
    console.Offer(name, [=, job = job](const Json& arguments) {
      return job({arguments, data_folder, version});
    });
  }
}

}  // namespace host
