/*
 * Runs two parts of the audio path on made-up sound, without any audio device. The canceller test
 * plays noise into a simulated room and compares the energy before and after cleaning, once with
 * the canceller told what was played and once with it told silence. The queue test checks the mix
 * through its last sample and the backlog in milliseconds.
 */
#include <gtest/gtest.h>

#include <deque>
#include <numeric>
#include <random>

#include "devices/echo_canceller.h"
#include "media/playout_queue.h"

namespace taurel {
namespace {

double Energy(const AudioBlock& block) {
  return std::inner_product(block.begin(), block.end(), block.begin(), 0.0);
}

/// The share of the energy at the microphone that is left after a few seconds.
double ShareLeft(bool speaker_plays_it) {
  EchoCanceller canceller;
  std::mt19937 random(1);
  // Nine silent blocks to start with mean that a sound comes back to the microphone nine blocks
  // after it was played.
  std::deque<AudioBlock> room(9);
  double heard = 0, left = 0, smoothed = 0;
  for (int index = 0; index < 800; ++index) {
    AudioBlock sound;
    // Bursts of dull noise, like syllables.
    for (auto& sample : sound) {
      smoothed = 0.9 * smoothed + (index % 40 < 25 ? static_cast<int>(random() % 4001) - 2000 : 0);
      sample = static_cast<std::int16_t>(smoothed);
    }
    canceller.NotePlayed(speaker_plays_it ? sound : AudioBlock{});
    room.push_back(sound);
    AudioBlock captured = room.front();
    room.pop_front();
    // The first 600 blocks only let the canceller adapt; the last 200 are measured, before and
    // after Clean, which works in place.
    if (index >= 600) heard += Energy(captured);
    canceller.Clean(captured);
    if (index >= 600) left += Energy(captured);
  }
  return left / heard;
}

TEST(EchoCanceller, RemovesTheSpeakersSoundAndKeepsAnyOther) {
  EXPECT_LT(ShareLeft(true), 0.01);
  EXPECT_GT(ShareLeft(false), 0.5);
}

TEST(PlayoutQueue, WaitsForAReserveClipsTheMixAndNeverLagsFar) {
  PlayoutQueue queue;
  const std::vector<std::int16_t> packet(20 * kSamplesPerMs, 30000);
  AudioBlock mix;
  mix.fill(10000);
  queue.Add(packet);
  queue.MixInto(mix);
  // One 20 ms packet is less than the reserve, so the mix keeps its 10000.
  EXPECT_EQ(mix.back(), 10000);
  for (int i = 0; i < 100; ++i) queue.Add(packet);
  queue.MixInto(mix);
  // 10000 + 30000 would overflow 16 bits, so the sum stops at 32767.
  EXPECT_EQ(mix.back(), 32767);
  // About 2000 ms went in, so the queue must have dropped most of it.
  EXPECT_LE(queue.queued_ms(), 240);
}

}  // namespace
}  // namespace taurel
