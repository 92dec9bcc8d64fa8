// Which of the decoders' instruction-set paths run: the best the processor
// has, or one forced for tests and benchmarks, so that the plain path and
// every vector path can each be checked against the same tables.
#pragma once

namespace vexil {

// Ordered: a forced path allows itself and the paths below it.
enum class SimdPath { Best, Plain, Ssse3, Avx2 };

// Forces the paths at most `path` (Best: no limit). Meant for a test or a
// benchmark run before it decodes, not while other threads decode.
void ForceSimdPath(SimdPath path);

// True when the processor has the path (Plain and Best always).
bool SimdPathAvailable(SimdPath path);

// True when the decoders may take the path: the processor has it and no
// forced path below it is in force.
bool UseSimdPath(SimdPath path);

}  // namespace vexil
