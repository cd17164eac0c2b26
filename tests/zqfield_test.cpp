/*
 * Pins down the behaviour of ZqField by running its operations on GMP integers and comparing the
 * results with exact numbers. Most of it is one table of operand pairs, chosen at the borders:
 * around the prime, around 2^253, at zero and below zero. The remaining tests cover what a table
 * of values cannot show, such as a result that is also an operand, constants that must survive
 * later writes, a division that throws, and array copying. Operands go in as they are, even
 * negative or equal to the prime, so the expected values also record which operations reduce and
 * which do not.
 */
#include "c/zqfield.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/numbers.hpp"

using namespace support;

namespace {

// GoogleTest builds a new fixture object for each test, so a constant damaged in one test cannot
// change the outcome of another.
class ZqFieldTest : public ::testing::Test {
protected:
    ZqField field_{raw(mpz_class(kP))};  // from a temporary: the field keeps its own copy
};

TEST_F(ZqFieldTest, ConstantsOfThePrime) {
    EXPECT_EQ(field_.primeBits, 254u);
    // The mask has 253 one bits, one fewer than the prime's 254, so it is smaller than the prime.
    // A reduced value of 2^253 or more therefore loses its top bit in a masked operation.
    EXPECT_EQ(mpz_class(field_.bitMask), power(2, 253) - 1);
    EXPECT_EQ(decimal(field_.prime), kPrime);
    EXPECT_EQ(decimal(field_.constOne), "1");
    EXPECT_EQ(decimal(field_.constZero), "0");
}

using BinaryOp = void (ZqField::*)(mpz_t*, const mpz_t*, const mpz_t*);
using UnaryOp = void (ZqField::*)(mpz_t*, const mpz_t*);

TEST_F(ZqFieldTest, Operations) {
    struct Case {
        const char* name;
        // One signature serves both kinds of operation; the wrapper made by un ignores the second
        // operand, so b is a mere filler in the unary rows.
        std::function<void(ZqField&, mpz_t*, const mpz_t*, const mpz_t*)> op;
        mpz_class a;
        mpz_class b;
        mpz_class expected;
    };
    auto bin = [](BinaryOp op) {
        return [op](ZqField& f, mpz_t* r, const mpz_t* a, const mpz_t* b) { (f.*op)(r, a, b); };
    };
    auto un = [](UnaryOp op) {
        return [op](ZqField& f, mpz_t* r, const mpz_t* a, const mpz_t*) { (f.*op)(r, a); };
    };
    // Expected values follow from the operands. Adding p and p gives p because 2p loses p once,
    // while mul takes a full remainder and turns p * 1 into 0. Flooring ties idiv to mod: -7 = -4
    // * 2 + 1. Dividing 1 by 2 gives (p + 1) / 2, since doubling that is p + 1. Comparisons see
    // the raw integers, so p and 0 differ. Shifting -5 right by 1 truncates to -2, which the mask
    // turns into 2^253 - 2; flooring to -3 would give 2^253 - 3.
    const std::vector<Case> cases = {
        {"add wraps once", bin(&ZqField::add), kP - 1, 1, 0},
        {"add of two large", bin(&ZqField::add), kP - 1, kP - 1, kP - 2},
        {"add subtracts p only once", bin(&ZqField::add), kP, kP, kP},
        {"sub below zero", bin(&ZqField::sub), 0, 1, kP - 1},
        {"sub plain", bin(&ZqField::sub), 5, 3, 2},
        {"neg of zero", un(&ZqField::neg), 0, 0, 0},
        {"neg of one", un(&ZqField::neg), 1, 0, kP - 1},
        {"neg keeps a negative", un(&ZqField::neg), -3, 0, -3},
        {"mul reduces", bin(&ZqField::mul), kP - 1, kP - 1, 1},
        {"mul of a negative", bin(&ZqField::mul), -1, 1, kP - 1},
        {"div by two", bin(&ZqField::div), 1, 2, (kP + 1) / 2},
        {"div exact", bin(&ZqField::div), 6, 3, 2},
        {"idiv floors", bin(&ZqField::idiv), -7, 2, -4},
        {"mod floors", bin(&ZqField::mod), -7, 2, 1},
        {"mod takes the divisor's sign", bin(&ZqField::mod), 7, -2, -1},
        {"pow large", bin(&ZqField::pow), 2, 253, power(2, 253)},
        {"pow zero to zero", bin(&ZqField::pow), 0, 0, 1},
        {"pow of 2 below the prime", bin(&ZqField::pow), 2, 252, power(2, 252)},
        {"pow of 2 to zero", bin(&ZqField::pow), 2, 0, 1},
        {"pow of 2 just past the prime", bin(&ZqField::pow), 2, 254, power(2, 254) - kP},
        {"pow of 2 to the group order", bin(&ZqField::pow), 2, kP - 1, 1},
        {"pow of 3", bin(&ZqField::pow), 3, 5, 243},
        {"mul below the prime", bin(&ZqField::mul), kP - 1, 1, kP - 1},
        {"mul reaching the prime", bin(&ZqField::mul), kP, 1, 0},
        {"eq does not reduce", bin(&ZqField::eq), kP, 0, 0},
        {"lt of a negative", bin(&ZqField::lt), -1, 0, 1},
        {"lt false", bin(&ZqField::lt), 4, 4, 0},
        {"gt", bin(&ZqField::gt), 5, 4, 1},
        {"gt of equal values", bin(&ZqField::gt), 4, 4, 0},
        {"leq equal", bin(&ZqField::leq), 4, 4, 1},
        {"geq", bin(&ZqField::geq), 249, 250, 0},
        {"neq", bin(&ZqField::neq), kP, 0, 1},
        {"land of a negative", bin(&ZqField::land), -1, 5, 1},
        {"land false", bin(&ZqField::land), 0, 5, 0},
        {"lor of zeros", bin(&ZqField::lor), 0, 0, 0},
        {"lor true", bin(&ZqField::lor), 0, -2, 1},
        {"lnot of non-zero", un(&ZqField::lnot), 7, 0, 0},
        {"lnot of zero", un(&ZqField::lnot), 0, 0, 1},
        {"bnot of zero", un(&ZqField::bnot), 0, 0, power(2, 253) - 1},
        {"bnot clears high bits", un(&ZqField::bnot), power(2, 253), 0, power(2, 253) - 1},
        {"band masks", bin(&ZqField::band), power(2, 253), power(2, 253), 0},
        {"bor masks", bin(&ZqField::bor), power(2, 253), 1, 1},
        {"bxor", bin(&ZqField::bxor), 6, 3, 5},
        {"shl inside the mask", bin(&ZqField::shl), 1, 252, power(2, 252)},
        {"shl out of the mask", bin(&ZqField::shl), 1, 253, 0},
        {"shr at the mask", bin(&ZqField::shr), power(2, 253), 253, 1},
        {"shr past the bound", bin(&ZqField::shr), kP - 1, 254, 0},
        {"shl past the bound", bin(&ZqField::shl), 1, 1000, 0},
        {"shr of a negative", bin(&ZqField::shr), -5, 1, power(2, 253) - 2},
    };
    for (const auto& [name, op, a, b, expected] : cases) {
        SCOPED_TRACE(name);
        // Starts from a value that no row expects, so an operation that leaves its result
        // untouched fails.
        mpz_class r = 12345;
        op(field_, raw(r), raw(a), raw(b));
        EXPECT_EQ(r, expected);
    }
}

TEST_F(ZqFieldTest, ResultMayBeAnOperand) {
    mpz_class a = kP - 1;
    // All three pointers are the same number, so an operation that wrote its result before it had
    // finished reading the operands would go wrong. Here 2p - 2 loses p and leaves p - 2, which is
    // -2 modulo p, and its square is 4.
    field_.add(raw(a), raw(a), raw(a));
    EXPECT_EQ(a, kP - 2);
    field_.mul(raw(a), raw(a), raw(a));
    EXPECT_EQ(a, 4);
}

TEST_F(ZqFieldTest, TruthResultsAreIndependentCopies) {
    const mpz_class a = 1, b = 2;
    mpz_class r;
    field_.lt(raw(r), raw(a), raw(b));
    // Changes the result in place: if lt had handed out the storage of constOne instead of a copy,
    // this could alter the constant checked at the end.
    r += 10;
    field_.gt(raw(r), raw(a), raw(b));
    r += 10;
    EXPECT_EQ(decimal(field_.constOne), "1");
    EXPECT_EQ(decimal(field_.constZero), "0");
}

// Bits as a bit split takes them: shr by i, then band with 1; a negative value gives the bits of
// its magnitude.
TEST_F(ZqFieldTest, BitsOfANegativeValue) {
    const mpz_class minusFive = -5, one = 1;
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        mpz_class bit;
        // The shift has to truncate toward zero: -5 becomes -2, then -1, then 0, whose low bits 0,
        // 1, 0 match the magnitude 5. Flooring would stay at -1 and give a one bit at every higher
        // position.
        field_.shr(raw(bit), raw(minusFive), raw(mpz_class(i)));
        field_.band(raw(bit), raw(bit), raw(one));
        EXPECT_EQ(bit, (i == 0 || i == 2) ? 1 : 0);
    }
}

TEST_F(ZqFieldTest, DivisionWithoutInverseRaises) {
    // Zero and p are the same residue, and neither has an inverse. The result must still hold 7
    // after the throw.
    for (const mpz_class& divisor : {mpz_class(0), kP}) {
        SCOPED_TRACE(divisor.get_str());
        mpz_class r = 7;
        EXPECT_THROW(field_.div(raw(r), raw(mpz_class(1)), raw(divisor)), std::runtime_error);
        EXPECT_EQ(r, 7);
    }
}

TEST_F(ZqFieldTest, SignAndIntegerConversion) {
    struct Case {
        mpz_class value;
        int sign;
        int64_t asInt;
    };
    const std::vector<Case> cases = {{-5, -1, -5}, {0, 0, 0}, {499, 1, 499}};
    for (const auto& [value, sign, asInt] : cases) {
        SCOPED_TRACE(value.get_str());
        EXPECT_EQ(field_.isTrue(raw(value)), sign);
        EXPECT_EQ(field_.toInt(raw(value)), asInt);
    }
    // The sign is that of the integer as given: p counts as positive although its residue is zero.
    EXPECT_EQ(field_.isTrue(raw(kP)), 1);
}

TEST_F(ZqFieldTest, CopynCopiesExactlyN) {
    mpz_t src[2], dst[2];
    for (int i = 0; i < 2; ++i) {
        mpz_init_set_ui(src[i], 10 + i);
        mpz_init_set_ui(dst[i], 0);
    }
    field_.copyn(dst, src, 0);
    EXPECT_EQ(mpz_get_ui(dst[0]), 0u);
    field_.copyn(dst, src, 1);
    EXPECT_EQ(mpz_get_ui(dst[0]), 10u);
    EXPECT_EQ(mpz_get_ui(dst[1]), 0u);
    // A negative count must copy nothing, just like zero; dst[1] is still 0 from its
    // initialisation.
    field_.copyn(dst, src, -3);
    EXPECT_EQ(mpz_get_ui(dst[1]), 0u);
    // Source and destination are cleared separately, so copyn must copy values and not share
    // limbs, or the same memory would be freed twice.
    for (int i = 0; i < 2; ++i) {
        mpz_clear(src[i]);
        mpz_clear(dst[i]);
    }
}

}  // namespace
