/*
 * Declares the factory through which callers get a connection while knowing only its interface,
 * not the class behind it.
 */
#pragma once

#include <memory>

#include "devices/audio_controls.h"
#include "session/session.h"
#include "taurel/peer_connection.h"

namespace taurel {

std::unique_ptr<PeerConnectionInterface> MakePeerConnection(SessionConfig config,
                                                            std::shared_ptr<AudioControls> controls,
                                                            Observer observer);

}  // namespace taurel
