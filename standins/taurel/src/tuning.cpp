/*
 * Holds settings for the whole process: trials by name, and integers and floats by id. The static
 * interface methods pass a lambda to WithTuning, which runs it on the one shared store under its
 * mutex.
 */
#include <map>
#include <mutex>

#include "core/text.h"
#include "taurel/peer_connection_factory.h"

namespace taurel {
namespace {

struct Tuning {
  std::mutex mutex;  // Guards the maps.
  std::map<std::string, std::string> trials;
  std::map<int, int> integers;
  std::map<int, float> floats;
};

// Outside the template, where each instantiation would have a store of its own.
Tuning& ProcessTuning() {
  // Never deleted, so the store can still be used while other static objects are being destroyed
  // at exit.
  static auto* const tuning = new Tuning;
  return *tuning;
}

// Plain `auto` returns a copy, made while the lock is held, so no reference into the maps escapes.
template <typename Access>
auto WithTuning(Access access) {
  Tuning& tuning = ProcessTuning();
  std::lock_guard lock(tuning.mutex);
  return access(tuning);
}

}  // namespace

void PeerConnectionFactoryInterface::SetFieldTrails(const char* trials) {
  const auto words = Tokens(OrEmpty(trials), "/");
  WithTuning([&](Tuning& tuning) {
    tuning.trials.clear();
    // Words alternate between name and value. A name left over at the end is ignored: a, b, c
    // stores only a = b.
    for (std::size_t i = 0; i + 1 < words.size(); i += 2) tuning.trials[words[i]] = words[i + 1];
  });
}

void PeerConnectionFactoryInterface::UpdateFieldTrials(const char* name, const char* value) {
  WithTuning([&](Tuning& tuning) { tuning.trials[OrEmpty(name)] = OrEmpty(value); });
}

std::string PeerConnectionFactoryInterface::GetFieldTrial(const char* name) {
  // An unknown name yields an empty string and is added to the map; the numeric getters likewise
  // yield 0.
  return WithTuning([&](Tuning& tuning) { return tuning.trials[OrEmpty(name)]; });
}

void PeerConnectionFactoryInterface::SetConfigIntVar(int id, int value) {
  WithTuning([&](Tuning& tuning) { tuning.integers[id] = value; });
}

int PeerConnectionFactoryInterface::GetConfigIntVar(int id) {
  return WithTuning([&](Tuning& tuning) { return tuning.integers[id]; });
}

void PeerConnectionFactoryInterface::SetConfigFloatVar(int id, float value) {
  WithTuning([&](Tuning& tuning) { tuning.floats[id] = value; });
}

float PeerConnectionFactoryInterface::GetConfigFloatVar(int id) {
  return WithTuning([&](Tuning& tuning) { return tuning.floats[id]; });
}

}  // namespace taurel
