#pragma once

#include <memory>

#include "core/pipeline.h"
#include "devices/device.h"

namespace taurel {

/// Ends in an appsink that gives kAudioCaps. Neither pipeline is started yet.
std::unique_ptr<Pipeline> MakeMicrophonePipeline(const Device& microphone);
/// Plays what the launch text `source` produces.
std::unique_ptr<Pipeline> MakeSpeakerPipeline(const Device& speaker, const std::string& source);

}  // namespace taurel
