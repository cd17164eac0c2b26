// The point tables of the 126 windows: known entries of both segments, and every entry parsed
// and put into the curve equation here, apart from how the tables were made.
#include <gmp.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "circuit/functions.hpp"
#include "circuit/window_step.hpp"

namespace {

constexpr int kWindows = 63;
constexpr int kEntries = 15;  // entries 1 to 15; entry 0, (0, 1), is shared by all windows
constexpr const char* kPrime =
    "21888242871839275222246405745257275088548364400416034343698204186575808495617";

// x of entry m (1 to 15) is own text 2(m - 1), y the text after it.
const char* coordinate(const char* const* table, int entry, int axis) {
    return table[2 * (entry - 1) + axis];
}

TEST(WindowTables, KnownEntries) {
    struct Case {
        const char* what;
        const char* const* const* segment;
        int window;
        int entry;
        const char* x;
        const char* y;
    };
    const char* const* const* first = firstSegmentWindowTables;
    const char* const* const* second = secondSegmentWindowTables;
    const std::vector<Case> cases = {
        {"B1", first, 0, 1,
         "10457101036533406547632367118273992217979173478358440826365724437999023779287",
         "19824078218392094440610104313265183977899662750282163392862422243483260492317"},
        {"2*B1", first, 0, 2,
         "15150626452948049369558454258951944998473656205066551147085410927099501966490",
         "21657770039429068954764921491703322863664647353875839647666513628925174100369"},
        {"5*B1", first, 0, 5,
         "8551445319073033375759400485987251808645632829495239854551666892161995946634",
         "13715625823309341099903685995231383734500240362885643328284543897544381196961"},
        {"16*B1", first, 1, 1,
         "12450335349329341951046673370985198995222494147242666947722075876342898395656",
         "9951734758650769346072820441375790271574478261506572354164134999444817046690"},
        {"2^248*B1", first, 62, 1,
         "2401533621621056639229827562937649963990842351400311499822063218569939743237",
         "4854496669479974955369764197611004447018055605684746490663358322047649631427"},
        {"B2", second, 0, 1,
         "2671756056509184035029146175565761955751135805354291559563293617232983272177",
         "2663205510731142763556352975002641716101654201788071096152948830924149045094"},
        {"2*B2", second, 0, 2,
         "21061849532035604199835446647463213287644222029065034749734651703816665561936",
         "10590233619556693821464000850700822860334161666884611627447818867434809995703"},
        {"15*B2", second, 0, 15,
         "15639545649252730533429378371400422015088795179548877158373407950802419394172",
         "10862252642237447003556041796754771236159124858390445391230106925080927464385"},
        {"16*B2", second, 1, 1,
         "19455639892203982161904065887827858143789210199458192045947095791879563002868",
         "5728209579115735160253096048399417829610899048655747609318106071850801912321"},
        {"2^32*B2", second, 8, 1,
         "8231156569464835406105509955023398166583563145140077214061588271089883186724",
         "4131559530122773333148950856493472988410947362284455542714720636875440611709"},
        {"2^248*B2", second, 62, 1,
         "6600834736095245391512368390411939590435383499809669289380392845967064057444",
         "1633434512792176902074648870945712028805008561742690591809872912129322248868"},
        {"3*2^248*B2", second, 62, 3,
         "19586249309441326420684158143227957922016964341400617150716942139045539181111",
         "1208971139685368024795229629123810712875363508652069176395900886322510155758"},
        {"15*2^248*B2", second, 62, 15,
         "21135819146441038971961464709565881455773756910784526860750156523681008320853",
         "8479806898753630888209219305141397336190454856444754658577405239025189300917"},
    };
    for (const auto& [what, segment, window, entry, x, y] : cases) {
        SCOPED_TRACE(what);
        EXPECT_STREQ(coordinate(segment[window], entry, 0), x);
        EXPECT_STREQ(coordinate(segment[window], entry, 1), y);
    }
}

// a*x^2 + y^2 = 1 + d*x^2*y^2 modulo p, each coordinate a plain decimal residue in [1, p).
TEST(WindowTables, EveryEntryLiesOnTheCurve) {
    mpz_t p, x, y, x2, y2, lhs, rhs;
    mpz_inits(p, x, y, x2, y2, lhs, rhs, nullptr);
    mpz_set_str(p, kPrime, 10);
    std::vector<char> text(100);
    int checked = 0;
    for (const char* const* const* segment :
         {firstSegmentWindowTables, secondSegmentWindowTables}) {
        for (int w = 0; w < kWindows; ++w) {
            for (int m = 1; m <= kEntries; ++m) {
                SCOPED_TRACE("window " + std::to_string(w) + ", entry " + std::to_string(m));
                const char* xText = coordinate(segment[w], m, 0);
                const char* yText = coordinate(segment[w], m, 1);
                ASSERT_EQ(mpz_set_str(x, xText, 10), 0);
                ASSERT_EQ(mpz_set_str(y, yText, 10), 0);
                for (mpz_srcptr c : {x, y}) {
                    EXPECT_GT(mpz_sgn(c), 0);
                    EXPECT_LT(mpz_cmp(c, p), 0);
                }
                // Written back, each value gives its own text: no sign, spaces or leading zeros.
                EXPECT_STREQ(mpz_get_str(text.data(), 10, x), xText);
                EXPECT_STREQ(mpz_get_str(text.data(), 10, y), yText);
                mpz_mul(x2, x, x);
                mpz_mul(y2, y, y);
                mpz_mul_ui(lhs, x2, 168700);
                mpz_add(lhs, lhs, y2);
                mpz_mul(rhs, x2, y2);
                mpz_mul_ui(rhs, rhs, 168696);
                mpz_add_ui(rhs, rhs, 1);
                mpz_sub(lhs, lhs, rhs);
                mpz_mod(lhs, lhs, p);
                EXPECT_EQ(mpz_sgn(lhs), 0);
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 2 * kWindows * kEntries);
    mpz_clears(p, x, y, x2, y2, lhs, rhs, nullptr);
}

TEST(WindowTables, NoOwnTextRepeats) {
    std::set<std::string> texts;
    for (const char* const* const* segment :
         {firstSegmentWindowTables, secondSegmentWindowTables}) {
        for (int w = 0; w < kWindows; ++w) {
            for (int k = 0; k < kWindowOwnTexts; ++k) {
                EXPECT_TRUE(texts.insert(segment[w][k]).second) << segment[w][k];
            }
        }
    }
    EXPECT_EQ(texts.size(), 2u * kWindows * kWindowOwnTexts);
}

}  // namespace
