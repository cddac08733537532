// Whether the tests are built under a sanitizer, for tests whose limits it changes.
#ifndef TRAVO_TESTS_SANITIZERS_H_
#define TRAVO_TESTS_SANITIZERS_H_

namespace travo::test {

// GCC says so by __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang by
// __has_feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitized = true;
#else
constexpr bool kAddressSanitized = false;
#endif
#else
constexpr bool kAddressSanitized = false;
#endif

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitized = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitized = true;
#else
constexpr bool kThreadSanitized = false;
#endif
#else
constexpr bool kThreadSanitized = false;
#endif

}  // namespace travo::test

#endif  // TRAVO_TESTS_SANITIZERS_H_
