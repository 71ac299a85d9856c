#pragma once

// VELMORA_CPU_CLONES("avx2", "default") before a function: one copy of it
// per instruction set, the fitting one chosen by a resolver when the
// program loads.
//
// The resolver runs while the dynamic loader relocates the program, before
// any sanitizer runtime has started. ThreadSanitizer instruments it like any
// other function, and its first call into the runtime then crashes the
// program before main. A ThreadSanitizer build therefore keeps the default
// copy only (it checks threads, not speed).
#if defined(__SANITIZE_THREAD__)
#define VELMORA_CPU_CLONES_OFF 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_CPU_CLONES_OFF 1
#endif
#endif

#if defined(VELMORA_CPU_CLONES_OFF)
#define VELMORA_CPU_CLONES(...)
#else
#define VELMORA_CPU_CLONES(...) __attribute__((target_clones(__VA_ARGS__)))
#endif
