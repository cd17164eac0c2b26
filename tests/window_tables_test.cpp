// The point tables of the 126 windows: known entries of both segments, and every entry parsed
// and put into the curve equation here, apart from how the tables were made.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "circuit/functions.hpp"
#include "circuit/window_step.hpp"
#include "tests/support/curve.hpp"

using namespace support;

namespace {

// Checks the decimal texts from which the windows take their points, without running the circuit.
// A small lookup turns a window's table, an entry and an axis into one text. Selected entries are
// compared with known multiples of the two base points, then the entries of both segments are
// parsed and tested for range, spelling and the curve equation, and a last pass over the raw texts
// rejects repeats. The curve equation alone would accept a valid point in the wrong place, so the
// known entries are needed to pin positions.
constexpr int kWindows = 63;
constexpr int kEntries = 15;  // entries 1 to 15; entry 0, (0, 1), is shared by all windows

// x of entry m (1 to 15) is own text 2(m - 1), y the text after it.
const char* coordinate(const char* const* table, int entry, int axis) {
    // Entry 1 is texts 0 and 1, entry 15 is texts 28 and 29. Entry 0 must not be asked for: its
    // index would be -2 or -1, before the start of the table.
    return table[2 * (entry - 1) + axis];
}

TEST(WindowTables, KnownEntries) {
    struct Case {
        const char* what;
        const char* const* const* segment;
        int window;
        int entry;
        std::string x;
        std::string y;
    };
    const char* const* const* first = firstSegmentWindowTables;
    const char* const* const* second = secondSegmentWindowTables;
    // In these rows entry m of window w is m * 16^w times the segment's base point: entry 1 of
    // window 8 is 2^32 * B2, as 16^8 = 2^32, and entry 3 of window 62 is 3 * 2^248 * B2.
    const std::vector<Case> cases = {
        {"B1", first, 0, 1, kB1.x.get_str(), kB1.y.get_str()},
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
        {"B2", second, 0, 1, kB2.x.get_str(), kB2.y.get_str()},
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
        // The std::string on one side makes this a comparison of texts, not of pointers.
        EXPECT_EQ(coordinate(segment[window], entry, 0), x);
        EXPECT_EQ(coordinate(segment[window], entry, 1), y);
    }
}

// a*x^2 + y^2 = 1 + d*x^2*y^2 modulo p, each coordinate a plain decimal residue in [1, p).
TEST(WindowTables, EveryEntryLiesOnTheCurve) {
    int checked = 0;
    for (const char* const* const* segment :
         {firstSegmentWindowTables, secondSegmentWindowTables}) {
        for (int w = 0; w < kWindows; ++w) {
            for (int m = 1; m <= kEntries; ++m) {
                SCOPED_TRACE("window " + std::to_string(w) + ", entry " + std::to_string(m));
                const char* xText = coordinate(segment[w], m, 0);
                const char* yText = coordinate(segment[w], m, 1);
                // Base 10 is given because GMP's default base reads a leading 0 as octal; here
                // such a text parses as decimal and then fails when written back. A text that is
                // no number throws std::invalid_argument.
                const Point q{mpz_class(xText, 10), mpz_class(yText, 10)};
                for (const mpz_class& c : {q.x, q.y}) {
                    // The curve check works modulo p and would accept a coordinate with p added to
                    // it, so the range is tested separately.
                    EXPECT_GT(c, 0);
                    EXPECT_LT(c, kP);
                }
                // Written back, each value gives its own text: no sign, spaces or leading zeros.
                EXPECT_EQ(q.x.get_str(), xText);
                EXPECT_EQ(q.y.get_str(), yText);
                EXPECT_TRUE(onCurve(q));
                ++checked;
            }
        }
    }
    // 2 * 63 * 15 = 1890 points; without this count, loops that ran short would pass unnoticed.
    EXPECT_EQ(checked, 2 * kWindows * kEntries);
}

TEST(WindowTables, NoOwnTextRepeats) {
    std::set<std::string> texts;
    for (const char* const* const* segment :
         {firstSegmentWindowTables, secondSegmentWindowTables}) {
        for (int w = 0; w < kWindows; ++w) {
            for (int k = 0; k < kWindowOwnTexts; ++k) {
                // The x and y texts of both segments go into one set. A point and its negative
                // have the same y, so this also rules out an entry that is the negative of
                // another.
                EXPECT_TRUE(texts.insert(segment[w][k]).second) << segment[w][k];
            }
        }
    }
    EXPECT_EQ(texts.size(), 2u * kWindows * kWindowOwnTexts);
}

}  // namespace
