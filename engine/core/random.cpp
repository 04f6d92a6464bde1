/*
 * Draws every number from one function-local 64-bit Mersenne Twister, so ints and floats share one
 * stream and the order of calls affects each result.
 */
#include "engine/core/random.h"

#include <random>

namespace engine::Random {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator(0x70ca75u);
  return generator;
}
}  // namespace

void Seed(uint64_t seed) { Generator().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
  // An empty range returns without drawing, so the stream does not advance. Past this check,
  // maxExclusive - 1 cannot overflow.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Generator());
}

float Value() {
  // 24 random bits over 2^24 - 1 steps, so 0 and 1 both occur.
  uint64_t bits = Generator()() >> 40;
  return static_cast<float>(static_cast<double>(bits) / double((1u << 24) - 1));
}

float Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine::Random
