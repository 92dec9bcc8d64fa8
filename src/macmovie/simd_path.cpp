/*
 * Combines a process-wide forced limit with a processor check, whose answers are kept after the
 * first call, to say whether a path may run.
 */
#include "macmovie/simd_path.h"

#include <atomic>

namespace vexil {

namespace {

std::atomic<SimdPath> gForced{SimdPath::Best};

}  // namespace

void ForceSimdPath(SimdPath path) {
  gForced.store(path, std::memory_order_relaxed);
}

bool SimdPathAvailable(SimdPath path) {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (path == SimdPath::Ssse3) return ssse3;
  if (path == SimdPath::Avx2) return avx2;
  return true;
#else
  return path == SimdPath::Best || path == SimdPath::Plain;
#endif
}

bool UseSimdPath(SimdPath path) {
  const SimdPath forced = gForced.load(std::memory_order_relaxed);
  // The enum order makes this a ceiling: with Ssse3 forced, Avx2 is refused while Plain and Ssse3
  // pass.
  if (forced != SimdPath::Best && path > forced) return false;
  return SimdPathAvailable(path);
}

}  // namespace vexil
