// Uniform random numbers for game behaviour. One generator per run, seeded from
// `--seed` so that headless runs repeat exactly.
#pragma once

#include <cstdint>

namespace engine::Random {

void Seed(uint64_t seed);
// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Float in [minInclusive, maxInclusive]; both ends can come up.
float Range(float minInclusive, float maxInclusive);
// Float in [0, 1].
float Value();

}  // namespace engine::Random
