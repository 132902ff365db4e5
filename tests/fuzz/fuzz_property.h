// A property a fuzz target checks on each input: one that fails names itself on the error
// stream before the abort that makes the fuzzer keep the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace toe::fuzzing {

inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::abort();
}

}  // namespace toe::fuzzing

#define REQUIRE(property) ::toe::fuzzing::require(property, #property)
