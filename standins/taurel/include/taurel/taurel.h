#pragma once

#include "taurel/diagnostics.h"
#include "taurel/media_callback.h"
#include "taurel/peer_connection.h"
#include "taurel/peer_connection_factory.h"
#include "taurel/types.h"
#include "taurel/video_frame.h"
