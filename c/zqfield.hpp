// Arithmetic modulo the circuit's prime, plus the raw comparisons, logic and bit operations that
// component code runs its loops and bit splits with.
#pragma once

#include <gmp.h>

#include <cstdint>

class ZqField {
public:
    mpz_t scratch;  // room for 1024 bits, so no operation allocates
    mpz_t prime;
    mpz_t constOne;
    mpz_t constZero;
    uint64_t primeBits;
    mpz_t bitMask;  // 2^(primeBits - 1) - 1

    explicit ZqField(const mpz_t* p);
    ~ZqField();
    ZqField(const ZqField&) = delete;
    ZqField& operator=(const ZqField&) = delete;

    // Field operations: add and sub are exact for operands in [0, p); mul, div and pow reduce
    // any operands into [0, p).
    void add(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void sub(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void neg(mpz_t* r, const mpz_t* a);
    void mul(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void div(mpz_t* r, const mpz_t* a,
             const mpz_t* b);  // throws std::runtime_error without inverse
    void pow(mpz_t* r, const mpz_t* a, const mpz_t* b);

    // Raw floor division and remainder, not reduced modulo p.
    void idiv(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void mod(mpz_t* r, const mpz_t* a, const mpz_t* b);

    // Raw comparisons and logic: r becomes a copy of constOne or constZero.
    void lt(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void eq(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void gt(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void leq(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void geq(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void neq(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void land(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void lor(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void lnot(mpz_t* r, const mpz_t* a);

    // Bitwise operations and shifts, masked with bitMask.
    void band(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void bor(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void bxor(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void bnot(mpz_t* r, const mpz_t* a);
    void shl(mpz_t* r, const mpz_t* a, const mpz_t* b);
    void shr(mpz_t* r, const mpz_t* a, const mpz_t* b);

    int isTrue(const mpz_t* a) { return mpz_sgn(*a); }
    int64_t toInt(const mpz_t* a) { return mpz_get_si(*a); }
    void copyn(mpz_t* dst, const mpz_t* src, int32_t n) {
        for (int32_t i = 0; i < n; ++i) mpz_set(dst[i], src[i]);
    }

private:
    void reduce(mpz_t* r);
    void setTruth(mpz_t* r, bool value) { mpz_set(*r, value ? constOne : constZero); }
};
