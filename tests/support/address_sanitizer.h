// Whether the tests run under the address sanitizer, whose own reservations make an
// address-space limit meaningless: tests that lower it skip themselves there.
#pragma once

namespace test_support {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

}  // namespace test_support
