#pragma once

#include <string>

#include "base/file_path.h"
#include "console.h"

namespace host {

/// Offers the jobs of jobs.h as orders, each under the file name of its library, and "serve_key_centre".
void OfferTourOrders(Console& console, const base::FilePath& data_folder, const std::string& version);

}  // namespace host
