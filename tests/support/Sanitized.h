#pragma once
// GALLOP_ASAN is 1 in a build under the address checks. GCC says __SANITIZE_ADDRESS__, clang answers
// __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define GALLOP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GALLOP_ASAN 1
#endif
#endif

// A build under the sanitizers runs the game several times slower: tests that measure real-time
// output (a recording) keep their checks of what happened there, and loosen only how steadily.
#ifdef GALLOP_ASAN
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
