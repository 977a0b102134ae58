#pragma once

#include <string>

#include "base/scoped_fd.h"

/// Opens, or creates with mode 0600 whatever the umask, a file of the data folder that only this user may
/// write. Another user who may write to the folder could plant a link, a pipe that stops every caller, or a
/// file of their own; each is refused, with `*planted` set. A file of this user's that others may read or
/// write loses those rights.
base::ScopedFd OpenPrivateFile(const std::string& path, int flags, bool* planted);
