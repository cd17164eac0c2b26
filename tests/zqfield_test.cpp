#include "c/zqfield.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kPrime =
    "21888242871839275222246405745257275088548364400416034343698204186575808495617";

// A value written as "N", "-N", "p", "p-N", "p+N", "2^K", "2^K-N" or "(p+1)/2".
class Value {
public:
    explicit Value(const std::string& text) {
        mpz_init(v_);
        mpz_t p;
        mpz_init_set_str(p, kPrime, 10);
        if (text == "(p+1)/2") {
            mpz_add_ui(v_, p, 1);
            mpz_fdiv_q_2exp(v_, v_, 1);
        } else {
            std::string rest = text;
            if (rest[0] == 'p') {
                mpz_set(v_, p);
                rest = rest.substr(1);
            } else if (rest.rfind("2^", 0) == 0) {
                size_t end = rest.find_first_of("+-", 2);
                mpz_ui_pow_ui(v_, 2, std::stoul(rest.substr(2, end - 2)));
                rest = end == std::string::npos ? "" : rest.substr(end);
            }
            if (!rest.empty()) {
                mpz_t term;
                mpz_init_set_str(term, rest[0] == '+' ? rest.c_str() + 1 : rest.c_str(), 10);
                mpz_add(v_, v_, term);
                mpz_clear(term);
            }
        }
        mpz_clear(p);
    }
    ~Value() { mpz_clear(v_); }
    mpz_t* get() { return &v_; }

private:
    mpz_t v_;
};

class ZqFieldTest : public ::testing::Test {
protected:
    ZqFieldTest() {
        mpz_init_set_str(p_, kPrime, 10);
        field_ = new ZqField(&p_);
        mpz_clear(p_);  // the field keeps its own copy
    }
    ~ZqFieldTest() override { delete field_; }

    mpz_t p_;
    ZqField* field_;
};

std::string text(const mpz_t* v) {
    char* s = mpz_get_str(nullptr, 10, *v);
    std::string out(s);
    void (*release)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(s, out.size() + 1);
    return out;
}

TEST_F(ZqFieldTest, ConstantsOfThePrime) {
    EXPECT_EQ(field_->primeBits, 254u);
    EXPECT_EQ(text(&field_->bitMask), text(Value("2^253-1").get()));
    EXPECT_EQ(text(&field_->prime), kPrime);
    EXPECT_EQ(text(&field_->constOne), "1");
    EXPECT_EQ(text(&field_->constZero), "0");
}

using BinaryOp = void (ZqField::*)(mpz_t*, const mpz_t*, const mpz_t*);
using UnaryOp = void (ZqField::*)(mpz_t*, const mpz_t*);

TEST_F(ZqFieldTest, Operations) {
    struct Case {
        const char* name;
        std::function<void(ZqField&, mpz_t*, const mpz_t*, const mpz_t*)> op;
        const char* a;
        const char* b;
        const char* expected;
    };
    auto bin = [](BinaryOp op) {
        return [op](ZqField& f, mpz_t* r, const mpz_t* a, const mpz_t* b) { (f.*op)(r, a, b); };
    };
    auto un = [](UnaryOp op) {
        return [op](ZqField& f, mpz_t* r, const mpz_t* a, const mpz_t*) { (f.*op)(r, a); };
    };
    const std::vector<Case> cases = {
        {"add wraps once", bin(&ZqField::add), "p-1", "1", "0"},
        {"add of two large", bin(&ZqField::add), "p-1", "p-1", "p-2"},
        {"add subtracts p only once", bin(&ZqField::add), "p", "p", "p"},
        {"sub below zero", bin(&ZqField::sub), "0", "1", "p-1"},
        {"sub plain", bin(&ZqField::sub), "5", "3", "2"},
        {"neg of zero", un(&ZqField::neg), "0", "0", "0"},
        {"neg of one", un(&ZqField::neg), "1", "0", "p-1"},
        {"neg keeps a negative", un(&ZqField::neg), "-3", "0", "-3"},
        {"mul reduces", bin(&ZqField::mul), "p-1", "p-1", "1"},
        {"mul of a negative", bin(&ZqField::mul), "-1", "1", "p-1"},
        {"div by two", bin(&ZqField::div), "1", "2", "(p+1)/2"},
        {"div exact", bin(&ZqField::div), "6", "3", "2"},
        {"idiv floors", bin(&ZqField::idiv), "-7", "2", "-4"},
        {"mod floors", bin(&ZqField::mod), "-7", "2", "1"},
        {"mod takes the divisor's sign", bin(&ZqField::mod), "7", "-2", "-1"},
        {"pow large", bin(&ZqField::pow), "2", "253", "2^253"},
        {"pow zero to zero", bin(&ZqField::pow), "0", "0", "1"},
        {"pow of 2 below the prime", bin(&ZqField::pow), "2", "252", "2^252"},
        {"pow of 2 to zero", bin(&ZqField::pow), "2", "0", "1"},
        {"pow of 3", bin(&ZqField::pow), "3", "5", "243"},
        {"mul below the prime", bin(&ZqField::mul), "p-1", "1", "p-1"},
        {"mul reaching the prime", bin(&ZqField::mul), "p", "1", "0"},
        {"eq does not reduce", bin(&ZqField::eq), "p", "0", "0"},
        {"lt of a negative", bin(&ZqField::lt), "-1", "0", "1"},
        {"lt false", bin(&ZqField::lt), "4", "4", "0"},
        {"gt", bin(&ZqField::gt), "5", "4", "1"},
        {"leq equal", bin(&ZqField::leq), "4", "4", "1"},
        {"geq", bin(&ZqField::geq), "249", "250", "0"},
        {"neq", bin(&ZqField::neq), "p", "0", "1"},
        {"land of a negative", bin(&ZqField::land), "-1", "5", "1"},
        {"land false", bin(&ZqField::land), "0", "5", "0"},
        {"lor of zeros", bin(&ZqField::lor), "0", "0", "0"},
        {"lor true", bin(&ZqField::lor), "0", "-2", "1"},
        {"lnot of non-zero", un(&ZqField::lnot), "7", "0", "0"},
        {"lnot of zero", un(&ZqField::lnot), "0", "0", "1"},
        {"bnot of zero", un(&ZqField::bnot), "0", "0", "2^253-1"},
        {"bnot clears high bits", un(&ZqField::bnot), "2^253", "0", "2^253-1"},
        {"band masks", bin(&ZqField::band), "2^253", "2^253", "0"},
        {"bor masks", bin(&ZqField::bor), "2^253", "1", "1"},
        {"bxor", bin(&ZqField::bxor), "6", "3", "5"},
        {"shl inside the mask", bin(&ZqField::shl), "1", "252", "2^252"},
        {"shl out of the mask", bin(&ZqField::shl), "1", "253", "0"},
        {"shr at the mask", bin(&ZqField::shr), "2^253", "253", "1"},
        {"shr past the bound", bin(&ZqField::shr), "p-1", "254", "0"},
        {"shl past the bound", bin(&ZqField::shl), "1", "1000", "0"},
        {"shr of a negative", bin(&ZqField::shr), "-5", "1", "2^253-2"},
    };
    for (const auto& [name, op, a, b, expected] : cases) {
        SCOPED_TRACE(name);
        Value va(a), vb(b), want(expected);
        mpz_t r;
        mpz_init_set_ui(r, 12345);
        op(*field_, &r, va.get(), vb.get());
        EXPECT_EQ(text(&r), text(want.get()));
        mpz_clear(r);
    }
}

TEST_F(ZqFieldTest, ResultMayBeAnOperand) {
    Value a("p-1");
    field_->add(a.get(), a.get(), a.get());
    EXPECT_EQ(text(a.get()), text(Value("p-2").get()));
    field_->mul(a.get(), a.get(), a.get());
    EXPECT_EQ(text(a.get()), "4");
}

TEST_F(ZqFieldTest, TruthResultsAreIndependentCopies) {
    Value a("1"), b("2");
    mpz_t r;
    mpz_init(r);
    field_->lt(&r, a.get(), b.get());
    mpz_add_ui(r, r, 10);
    field_->gt(&r, a.get(), b.get());
    mpz_add_ui(r, r, 10);
    EXPECT_EQ(text(&field_->constOne), "1");
    EXPECT_EQ(text(&field_->constZero), "0");
    mpz_clear(r);
}

// Bits as a bit split takes them: shr by i, then band with 1; a negative value gives the bits of
// its magnitude.
TEST_F(ZqFieldTest, BitsOfANegativeValue) {
    Value minusFive("-5"), one("1");
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        Value count(std::to_string(i)), bit("0");
        field_->shr(bit.get(), minusFive.get(), count.get());
        field_->band(bit.get(), bit.get(), one.get());
        EXPECT_EQ(text(bit.get()), (i == 0 || i == 2) ? "1" : "0");
    }
}

TEST_F(ZqFieldTest, DivisionWithoutInverseRaises) {
    for (const char* divisor : {"0", "p"}) {
        SCOPED_TRACE(divisor);
        Value one("1"), d(divisor), r("7");
        EXPECT_THROW(field_->div(r.get(), one.get(), d.get()), std::runtime_error);
        EXPECT_EQ(text(r.get()), "7");
    }
}

TEST_F(ZqFieldTest, SignAndIntegerConversion) {
    struct Case {
        const char* value;
        int sign;
        int64_t asInt;
    };
    const std::vector<Case> cases = {{"-5", -1, -5}, {"0", 0, 0}, {"499", 1, 499}};
    for (const auto& [value, sign, asInt] : cases) {
        SCOPED_TRACE(value);
        Value v(value);
        EXPECT_EQ(field_->isTrue(v.get()), sign);
        EXPECT_EQ(field_->toInt(v.get()), asInt);
    }
    EXPECT_EQ(field_->isTrue(Value("p").get()), 1);
}

TEST_F(ZqFieldTest, CopynCopiesExactlyN) {
    mpz_t src[2], dst[2];
    for (int i = 0; i < 2; ++i) {
        mpz_init_set_ui(src[i], 10 + i);
        mpz_init_set_ui(dst[i], 0);
    }
    field_->copyn(dst, src, 0);
    EXPECT_EQ(mpz_get_ui(dst[0]), 0u);
    field_->copyn(dst, src, 1);
    EXPECT_EQ(mpz_get_ui(dst[0]), 10u);
    EXPECT_EQ(mpz_get_ui(dst[1]), 0u);
    field_->copyn(dst, src, -3);
    EXPECT_EQ(mpz_get_ui(dst[1]), 0u);
    for (int i = 0; i < 2; ++i) {
        mpz_clear(src[i]);
        mpz_clear(dst[i]);
    }
}

}  // namespace
