#pragma once

#include "patchcore/cmd_lines.h"
#include "patchcore/md5.h"
#include "patchcore/os.h"
#include "patchcore/sync_event.h"
#include "patchcore/utils.h"
#include "patchcore/xml_utils.h"
