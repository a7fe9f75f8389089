#pragma once

#include "stitch/threads/SimdKernel.h"

#include <cstdint>

// The ordering layer's comparison of two overlapping stretches of bytes:
// A's bytes scaled by the overlap's exposure ratio (gain / 2^kOrderGainBits,
// rounded), then each byte's difference from B's capped at
// kOrderDifferenceCap, so a thing that moved between the shots cannot
// outvote the rest.
constexpr int kOrderGainBits = 8;
constexpr int kOrderGainOne = 1 << kOrderGainBits;
constexpr int kOrderDifferenceCap = 48;
// The gains the ratio is held to: two stops either way.
constexpr int kOrderGainLow = kOrderGainOne / 4, kOrderGainHigh = kOrderGainOne * 4;

// The sum over the n bytes of min(cap, |((a gain + one / 2) >> bits) - b|),
// gain within kOrderGainLow .. kOrderGainHigh; every kernel gives the same.
std::int64_t OrderRowDifference(const unsigned char* a, const unsigned char* b, int n, int gain,
                                SimdKernel kernel = SimdWidestKernel());
