/*
 * Does the circuit's arithmetic on GMP integers and writes each result through r. Products go
 * through the member scratch and then reduce, which brings them into [0, p), while add and sub
 * correct by at most one p and so rely on operands already in that range. Since sub, mul and div
 * overwrite scratch, one object can serve only one such operation at a time.
 */
#include "c/zqfield.hpp"

#include <stdexcept>

ZqField::ZqField(const mpz_t* p) {
    mpz_init2(scratch, 1024);
    mpz_init_set(prime, *p);
    mpz_init_set_ui(constZero, 0);
    mpz_init_set_ui(constOne, 1);
    primeBits = mpz_sizeinbase(prime, 2);
    mpz_init(bitMask);
    // Needs constOne and primeBits from above. For p = 13, primeBits is 4 and the mask is 7, which
    // is below p, so masked results are valid field elements.
    mpz_mul_2exp(bitMask, constOne, primeBits - 1);
    mpz_sub(bitMask, bitMask, constOne);
}

ZqField::~ZqField() {
    mpz_clear(scratch);
    mpz_clear(prime);
    mpz_clear(constZero);
    mpz_clear(constOne);
    mpz_clear(bitMask);
}

void ZqField::add(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    mpz_add(*r, *a, *b);
    // One subtraction is enough, because two operands below p add up to less than 2p.
    if (mpz_cmp(*r, prime) >= 0) mpz_sub(*r, *r, prime);
}

void ZqField::sub(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    if (mpz_cmp(*a, *b) >= 0) {
        mpz_sub(*r, *a, *b);
    } else {
        mpz_sub(scratch, *b, *a);
        mpz_sub(*r, prime, scratch);
    }
}

void ZqField::neg(mpz_t* r, const mpz_t* a) {
    // Zero stays 0, since p - 0 would lie outside [0, p).
    if (mpz_sgn(*a) > 0) {
        mpz_sub(*r, prime, *a);
    } else {
        mpz_set(*r, *a);
    }
}

void ZqField::mul(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    mpz_mul(scratch, *a, *b);
    reduce(r);
}

// The floor remainder of scratch; most products here (by a bit, or by 1) are already below p.
void ZqField::reduce(mpz_t* r) {
    if (mpz_sgn(scratch) >= 0 && mpz_cmp(scratch, prime) < 0) {
        mpz_set(*r, scratch);
    } else {
        mpz_fdiv_r(*r, scratch, prime);
    }
}

void ZqField::div(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    // A b that is 0 or a multiple of p has no inverse; the throw comes before r is written.
    if (mpz_invert(scratch, *b, prime) == 0) {
        throw std::runtime_error("Division by a value without inverse modulo the prime");
    }
    mpz_mul(scratch, *a, scratch);
    reduce(r);
}

void ZqField::pow(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    // 2^b below the prime is a single bit: bit splits weigh every bit so.
    if (mpz_cmp_ui(*a, 2) == 0 && mpz_sgn(*b) >= 0 && mpz_cmp_ui(*b, primeBits - 1) < 0) {
        // The exponent is read before r is cleared, so r may be the same integer as b.
        const unsigned long exponent = mpz_get_ui(*b);
        mpz_set_ui(*r, 0);
        mpz_setbit(*r, exponent);
        return;
    }
    mpz_powm(*r, *a, *b, prime);
}

void ZqField::idiv(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    mpz_fdiv_q(*r, *a, *b);
}

void ZqField::mod(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    mpz_fdiv_r(*r, *a, *b);
}

void ZqField::lt(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    // Plain integer order: p - 1, which stands for -1 in the field, compares greater than 0.
    setTruth(r, mpz_cmp(*a, *b) < 0);
}
void ZqField::eq(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    setTruth(r, mpz_cmp(*a, *b) == 0);
}
void ZqField::gt(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    setTruth(r, mpz_cmp(*a, *b) > 0);
}
void ZqField::leq(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    setTruth(r, mpz_cmp(*a, *b) <= 0);
}
void ZqField::geq(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    setTruth(r, mpz_cmp(*a, *b) >= 0);
}
void ZqField::neq(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    setTruth(r, mpz_cmp(*a, *b) != 0);
}

void ZqField::land(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    setTruth(r, mpz_sgn(*a) != 0 && mpz_sgn(*b) != 0);
}

void ZqField::lor(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    setTruth(r, mpz_sgn(*a) != 0 || mpz_sgn(*b) != 0);
}

void ZqField::lnot(mpz_t* r, const mpz_t* a) {
    setTruth(r, mpz_sgn(*a) == 0);
}

void ZqField::band(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    mpz_and(*r, *a, *b);
    mpz_and(*r, *r, bitMask);
}

void ZqField::bor(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    mpz_ior(*r, *a, *b);
    mpz_and(*r, *r, bitMask);
}

void ZqField::bxor(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    mpz_xor(*r, *a, *b);
    mpz_and(*r, *r, bitMask);
}

void ZqField::bnot(mpz_t* r, const mpz_t* a) {
    // With a mask of 7, 5 becomes 2. The masking below drops the bits of a above the mask, so 12
    // becomes 3.
    mpz_xor(*r, *a, bitMask);
    mpz_and(*r, *r, bitMask);
}

// A count is compared as an integer, so every count from primeBits up shifts everything out;
// a negative count shifts by its magnitude.
void ZqField::shl(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    // Comparing the whole integer first keeps mpz_get_ui from cutting a huge count down to its low
    // bits.
    if (mpz_cmp_ui(*b, primeBits) >= 0) {
        mpz_set(*r, constZero);
        return;
    }
    mpz_mul_2exp(*r, *a, mpz_get_ui(*b));
    mpz_and(*r, *r, bitMask);
}

void ZqField::shr(mpz_t* r, const mpz_t* a, const mpz_t* b) {
    if (mpz_cmp_ui(*b, primeBits) >= 0) {
        mpz_set(*r, constZero);
        return;
    }
    mpz_tdiv_q_2exp(*r, *a, mpz_get_ui(*b));
    // The mask applies even to a shift by 0: with p = 13, 12 becomes 4.
    mpz_and(*r, *r, bitMask);
}
