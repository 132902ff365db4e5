// Whether the tests and the program they run are built with AddressSanitizer, which keeps freed
// memory aside for a while and reserves terabytes of address space: a test of the program's
// memory measures the sanitizer's then, not the program's.
#pragma once

namespace toe::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool UNDER_ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool UNDER_ADDRESS_SANITIZER = true;
#else
inline constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif
#else
inline constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif

}  // namespace toe::testing
