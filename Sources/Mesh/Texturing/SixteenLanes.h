#pragma once

// Whether the processor has the 512-bit vectors (AVX-512 F and BW) the
// shot filters' sixteen-lane paths are built for.
namespace texturelanes {

inline bool HasSixteenLanes() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"); }

} // namespace texturelanes
