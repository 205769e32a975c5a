#pragma once
// Heap allocations made by this process so far: bench_pondara replaces the global operator new
// with a counting one (the game never does), so a benchmark can report allocations per frame.
#include <cstdint>

namespace pondara::bench {
uint64_t AllocationCount();
}  // namespace pondara::bench
