// An MPFR number of a given precision, freed at the end of its scope: the tests' reference for
// functions that must be correctly rounded.
#pragma once

#include <mpfr.h>

namespace toe::testing {

class MpfrNumber {
 public:
  explicit MpfrNumber(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
  ~MpfrNumber() { mpfr_clear(value_); }
  MpfrNumber(const MpfrNumber&) = delete;
  MpfrNumber& operator=(const MpfrNumber&) = delete;
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

}  // namespace toe::testing
