// Integers for the tests: GMP's own C++ class, the prime, and the bridge to the runtime's mpz_t.
// Nothing here comes from the program, so that expected values stay independent of it.
#pragma once

#include <gmpxx.h>

#include <stdexcept>
#include <string>

namespace support {

inline const std::string kPrime =
    "21888242871839275222246405745257275088548364400416034343698204186575808495617";
inline const mpz_class kP(kPrime);

// An mpz_t is an array of one integer, which is all that the class holds.
inline mpz_t* raw(mpz_class& value) {
    return reinterpret_cast<mpz_t*>(value.get_mpz_t());
}
inline const mpz_t* raw(const mpz_class& value) {
    return reinterpret_cast<const mpz_t*>(value.get_mpz_t());
}

inline std::string decimal(const mpz_t& value) {
    return mpz_class(value).get_str();
}

inline mpz_class power(unsigned long base, unsigned long exponent) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), base, exponent);
    return result;
}

inline int bitOf(const mpz_class& value, int i) {
    return mpz_tstbit(value.get_mpz_t(), i);
}

inline mpz_class modP(mpz_class value) {
    mpz_mod(value.get_mpz_t(), value.get_mpz_t(), kP.get_mpz_t());
    return value;
}

inline mpz_class divModP(const mpz_class& a, const mpz_class& b) {
    mpz_class inverse;
    if (mpz_invert(inverse.get_mpz_t(), b.get_mpz_t(), kP.get_mpz_t()) == 0) {
        throw std::domain_error(b.get_str() + " has no inverse");
    }
    return modP(a * inverse);
}

}  // namespace support
