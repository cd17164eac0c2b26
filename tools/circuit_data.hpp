// What the generator takes as given about the circuit: its seven templates (names, keys, slots,
// signal layouts, walk order), the names of the component functions, the field, the curve and the
// base points, and the figures the derived tables must reproduce. Everything else is derived.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace generator {

enum class Kind { signal, component };

// One record of a template's entry table, in entry order.
struct Entry {
    const char* name;
    uint64_t key;  // the key the compiled circuit knows the name by
    int slot;      // where the placement rule must put the key in the template's table
    Kind kind;
    int offset;             // signal: first signal relative to the block; component: unused
    const char* child;      // component: the template of the sub-component
    std::vector<int> dims;  // empty for a single value or a single component
};

// One signal or signal array of a template's block, in block order.
struct Block {
    const char* name;
    int count;
    bool input;
};

struct Template {
    const char* name;
    std::vector<Entry> entries;
    std::vector<Block> layout;
    std::vector<const char*> walk;  // sub-component names in the order the numbering visits them
    int signalCount;
    int inputSignalCount;
    int instances;
    // One name shared by every instance, or one per instance in component order.
    std::vector<const char*> functions;
};

constexpr Kind S = Kind::signal;
constexpr Kind C = Kind::component;

// The 63 windows of each segment, window 0 first.
inline const std::vector<const char*> kFirstSegmentWindowFunctions = {
    "EscalarMulWindow_8a817f91638c8624", "EscalarMulWindow_8a818091638c87d7",
    "EscalarMulWindow_8a818191638c898a", "EscalarMulWindow_8a818291638c8b3d",
    "EscalarMulWindow_8a817b91638c7f58", "EscalarMulWindow_8a817c91638c810b",
    "EscalarMulWindow_8a817d91638c82be", "EscalarMulWindow_8a817e91638c8471",
    "EscalarMulWindow_8a817791638c788c", "EscalarMulWindow_8a817891638c7a3f",
    "EscalarMulWindow_e6955e0c27caed85", "EscalarMulWindow_e6955d0c27caebd2",
    "EscalarMulWindow_e6955c0c27caea1f", "EscalarMulWindow_e6955b0c27cae86c",
    "EscalarMulWindow_e6955a0c27cae6b9", "EscalarMulWindow_e695590c27cae506",
    "EscalarMulWindow_e695580c27cae353", "EscalarMulWindow_e695570c27cae1a0",
    "EscalarMulWindow_e695660c27cafb1d", "EscalarMulWindow_e695650c27caf96a",
    "EscalarMulWindow_e698e40c27ce070e", "EscalarMulWindow_e698e50c27ce08c1",
    "EscalarMulWindow_e698e20c27ce03a8", "EscalarMulWindow_e698e30c27ce055b",
    "EscalarMulWindow_e698e80c27ce0dda", "EscalarMulWindow_e698e90c27ce0f8d",
    "EscalarMulWindow_e698e60c27ce0a74", "EscalarMulWindow_e698e70c27ce0c27",
    "EscalarMulWindow_e698dc0c27cdf976", "EscalarMulWindow_e698dd0c27cdfb29",
    "EscalarMulWindow_e69bea0c27d04717", "EscalarMulWindow_e69be90c27d04564",
    "EscalarMulWindow_e69bec0c27d04a7d", "EscalarMulWindow_e69beb0c27d048ca",
    "EscalarMulWindow_e69be60c27d0404b", "EscalarMulWindow_e69be50c27d03e98",
    "EscalarMulWindow_e69be80c27d043b1", "EscalarMulWindow_e69be70c27d041fe",
    "EscalarMulWindow_e69be20c27d0397f", "EscalarMulWindow_e69be10c27d037cc",
    "EscalarMulWindow_e684600c27bc7db8", "EscalarMulWindow_e684610c27bc7f6b",
    "EscalarMulWindow_e684620c27bc811e", "EscalarMulWindow_e684630c27bc82d1",
    "EscalarMulWindow_e684640c27bc8484", "EscalarMulWindow_e684650c27bc8637",
    "EscalarMulWindow_e684660c27bc87ea", "EscalarMulWindow_e684670c27bc899d",
    "EscalarMulWindow_e684580c27bc7020", "EscalarMulWindow_e684590c27bc71d3",
    "EscalarMulWindow_e687e60c27bf9741", "EscalarMulWindow_e687e50c27bf958e",
    "EscalarMulWindow_e687e40c27bf93db", "EscalarMulWindow_e687e30c27bf9228",
    "EscalarMulWindow_e687ea0c27bf9e0d", "EscalarMulWindow_e687e90c27bf9c5a",
    "EscalarMulWindow_e687e80c27bf9aa7", "EscalarMulWindow_e687e70c27bf98f4",
    "EscalarMulWindow_e687de0c27bf89a9", "EscalarMulWindow_e687dd0c27bf87f6",
    "EscalarMulWindow_e68aec0c27c1d74a", "EscalarMulWindow_e68aed0c27c1d8fd",
    "EscalarMulWindow_04331b56a98f2867",
};

inline const std::vector<const char*> kSecondSegmentWindowFunctions = {
    "EscalarMulWindow_c58c15588b83ea88", "EscalarMulWindow_c58c16588b83ec3b",
    "EscalarMulWindow_c58c17588b83edee", "EscalarMulWindow_c58c18588b83efa1",
    "EscalarMulWindow_c58c19588b83f154", "EscalarMulWindow_c58c1a588b83f307",
    "EscalarMulWindow_c58c1b588b83f4ba", "EscalarMulWindow_c58c1c588b83f66d",
    "EscalarMulWindow_c58c0d588b83dcf0", "EscalarMulWindow_c58c0e588b83dea3",
    "EscalarMulWindow_30f60375112a16b1", "EscalarMulWindow_30f60275112a14fe",
    "EscalarMulWindow_30f60175112a134b", "EscalarMulWindow_30f60075112a1198",
    "EscalarMulWindow_30f60775112a1d7d", "EscalarMulWindow_30f60675112a1bca",
    "EscalarMulWindow_30f60575112a1a17", "EscalarMulWindow_30f60475112a1864",
    "EscalarMulWindow_30f5fb75112a0919", "EscalarMulWindow_30f5fa75112a0766",
    "EscalarMulWindow_30f98975112d303a", "EscalarMulWindow_30f98a75112d31ed",
    "EscalarMulWindow_30f98775112d2cd4", "EscalarMulWindow_30f98875112d2e87",
    "EscalarMulWindow_30f98575112d296e", "EscalarMulWindow_30f98675112d2b21",
    "EscalarMulWindow_30f98375112d2608", "EscalarMulWindow_30f98475112d27bb",
    "EscalarMulWindow_30f98175112d22a2", "EscalarMulWindow_30f98275112d2455",
    "EscalarMulWindow_30fcef7511301363", "EscalarMulWindow_30fcee75113011b0",
    "EscalarMulWindow_30fcf175113016c9", "EscalarMulWindow_30fcf07511301516",
    "EscalarMulWindow_30fcf37511301a2f", "EscalarMulWindow_30fcf2751130187c",
    "EscalarMulWindow_30fcf57511301d95", "EscalarMulWindow_30fcf47511301be2",
    "EscalarMulWindow_30fcf775113020fb", "EscalarMulWindow_30fcf67511301f48",
    "EscalarMulWindow_3100757511332cec", "EscalarMulWindow_3100767511332e9f",
    "EscalarMulWindow_3100777511333052", "EscalarMulWindow_3100787511333205",
    "EscalarMulWindow_3100717511332620", "EscalarMulWindow_31007275113327d3",
    "EscalarMulWindow_3100737511332986", "EscalarMulWindow_3100747511332b39",
    "EscalarMulWindow_31007d7511333a84", "EscalarMulWindow_31007e7511333c37",
    "EscalarMulWindow_3103fb7511364675", "EscalarMulWindow_3103fa75113644c2",
    "EscalarMulWindow_3103f9751136430f", "EscalarMulWindow_3103f8751136415c",
    "EscalarMulWindow_3103f77511363fa9", "EscalarMulWindow_3103f67511363df6",
    "EscalarMulWindow_3103f57511363c43", "EscalarMulWindow_3103f47511363a90",
    "EscalarMulWindow_310403751136540d", "EscalarMulWindow_310402751136525a",
    "EscalarMulWindow_310701751138867e", "EscalarMulWindow_3107027511388831",
    "EscalarMulWindow_d9853d1d04a8f6cb",
};

inline std::vector<const char*> allWindowFunctions() {
    std::vector<const char*> all = kFirstSegmentWindowFunctions;
    all.insert(all.end(), kSecondSegmentWindowFunctions.begin(),
               kSecondSegmentWindowFunctions.end());
    return all;
}

// The templates in the order the generated files list them.
inline const std::vector<Template> kTemplates = {
    {"Main",
     {
         {"in", 0x08b73807b55c4bbeULL, 190, S, 0, nullptr, {2}},
         {"splitters", 0x21d8e21925f9f8c1ULL, 193, C, 0, "Num2Bits", {2}},
         {"out", 0x19f79b1921bbcfffULL, 255, S, 2, nullptr, {2}},
         {"hasher", 0xe4799fa9af515d1dULL, 29, C, 0, "Pedersen", {}},
     },
     {{"in", 2, true}, {"out", 2, false}},
     {"hasher", "splitters"},
     4,
     2,
     1,
     {"Main_49e763aed00877a8"}},
    {"Pedersen",
     {
         {"segmentMuls", 0x4285195137c6736bULL, 107, C, 0, "EscalarMul", {2}},
         {"in", 0x08b73807b55c4bbeULL, 190, S, 0, nullptr, {500}},
         {"out", 0x19f79b1921bbcfffULL, 255, S, 500, nullptr, {2}},
     },
     {{"in", 500, true}, {"out", 2, false}},
     {"segmentMuls"},
     502,
     500,
     1,
     {"Pedersen_e89189a40b66818b"}},
    {"EscalarMul",
     {
         {"in", 0x08b73807b55c4bbeULL, 190, S, 0, nullptr, {250}},
         {"startPoint", 0x2ba003192bd4cf0aULL, 10, S, 250, nullptr, {2}},
         {"out", 0x19f79b1921bbcfffULL, 255, S, 252, nullptr, {2}},
         {"windows", 0x600e2845cc70f20aULL, 11, C, 0, "EscalarMulWindow", {63}},
     },
     {{"in", 250, true}, {"startPoint", 2, true}, {"out", 2, false}},
     {"windows"},
     254,
     252,
     2,
     {"EscalarMul_f29b0428f5d364a5", "EscalarMul_013c1dd4c0cce6a8"}},
    {"EscalarMulWindow",
     {
         {"pointAdder", 0x235decfdfd543243ULL, 67, C, 0, "BabyAdd", {}},
         {"in", 0x08b73807b55c4bbeULL, 190, S, 0, nullptr, {2}},
         {"tableMux", 0x07e65919174a287dULL, 125, C, 0, "MultiMux4", {}},
         {"out", 0x19f79b1921bbcfffULL, 255, S, 6, nullptr, {2}},
         {"selector", 0x823b7f195ce2008bULL, 139, S, 2, nullptr, {4}},
     },
     {{"in", 2, true}, {"selector", 4, true}, {"out", 2, false}},
     {"tableMux", "pointAdder"},
     8,
     6,
     126,
     allWindowFunctions()},
    {"MultiMux4",
     {
         {"termBase", 0xaf63dc4c8601ec8cULL, 140, S, 68, nullptr, {2}},
         {"term0", 0x089c1207b5454374ULL, 116, S, 66, nullptr, {2}},
         {"term1", 0x089c1307b5454527ULL, 39, S, 64, nullptr, {2}},
         {"term10", 0xe6796d1904b46615ULL, 21, S, 60, nullptr, {2}},
         {"term2", 0x089c1407b54546daULL, 218, S, 62, nullptr, {2}},
         {"term20", 0xe67cf31904b77f9eULL, 158, S, 58, nullptr, {2}},
         {"term21", 0xe67cf41904b78151ULL, 81, S, 56, nullptr, {2}},
         {"term210", 0x5dd4278303d0d7d3ULL, 211, S, 54, nullptr, {2}},
         {"term3", 0x089c1507b545488dULL, 141, S, 52, nullptr, {2}},
         {"term30", 0xe680791904ba9927ULL, 40, S, 50, nullptr, {2}},
         {"term31", 0xe680781904ba9774ULL, 117, S, 48, nullptr, {2}},
         {"term310", 0x66e35683090f088cULL, 142, S, 44, nullptr, {2}},
         {"term32", 0xe6807b1904ba9c8dULL, 143, S, 46, nullptr, {2}},
         {"term320", 0x66ede88309185527ULL, 41, S, 42, nullptr, {2}},
         {"term321", 0x66ede78309185374ULL, 118, S, 40, nullptr, {2}},
         {"term3210", 0xfe93a7a874557c8cULL, 144, S, 38, nullptr, {2}},
         {"muxChoices", 0xaf63de4c8601eff2ULL, 242, S, 0, nullptr, {2, 16}},
         {"out", 0x19f79b1921bbcfffULL, 255, S, 36, nullptr, {2}},
         {"muxSelect", 0xaf63ee4c86020b22ULL, 34, S, 32, nullptr, {4}},
         {"prod10", 0x818ad3195c4bf09bULL, 155, S, 70, nullptr, {}},
         {"prod20", 0x818041195c42a400ULL, 0, S, 71, nullptr, {}},
         {"prod21", 0x818042195c42a5b3ULL, 179, S, 72, nullptr, {}},
         {"prod210", 0x4f95d417c53f3d99ULL, 153, S, 73, nullptr, {}},
     },
     {{"muxChoices", 32, true}, {"muxSelect", 4, true}, {"out", 2, false},
      {"term3210", 2, false},   {"term321", 2, false},  {"term320", 2, false},
      {"term310", 2, false},    {"term32", 2, false},   {"term31", 2, false},
      {"term30", 2, false},     {"term3", 2, false},    {"term210", 2, false},
      {"term21", 2, false},     {"term20", 2, false},   {"term10", 2, false},
      {"term2", 2, false},      {"term1", 2, false},    {"term0", 2, false},
      {"termBase", 2, false},   {"prod10", 1, false},   {"prod20", 1, false},
      {"prod21", 1, false},     {"prod210", 1, false}},
     {},
     74,
     36,
     126,
     {"MultiMux4_e43006c194d99269"}},
    {"BabyAdd",
     {
         {"prodXY", 0x7627619b954620a7ULL, 167, S, 6, nullptr, {}},
         {"prodMixed", 0x52076675ec13a0c1ULL, 193, S, 8, nullptr, {}},
         {"prodYX", 0x229176bd1f6ba96aULL, 106, S, 7, nullptr, {}},
         {"prodCross", 0x56d7bd194448c389ULL, 137, S, 9, nullptr, {}},
         {"leftX", 0x08f10707b58d70c2ULL, 194, S, 0, nullptr, {}},
         {"rightX", 0x08f10607b58d6f0fULL, 15, S, 2, nullptr, {}},
         {"sumX", 0x9479dd5455b31c79ULL, 121, S, 4, nullptr, {}},
         {"leftY", 0x08ed8307b58a5a9fULL, 159, S, 1, nullptr, {}},
         {"rightY", 0x08ed8407b58a5c52ULL, 82, S, 3, nullptr, {}},
         {"sumY", 0xd3470749a88bd6f8ULL, 248, S, 5, nullptr, {}},
     },
     {{"leftX", 1, true},
      {"leftY", 1, true},
      {"rightX", 1, true},
      {"rightY", 1, true},
      {"sumX", 1, false},
      {"sumY", 1, false},
      {"prodXY", 1, false},
      {"prodYX", 1, false},
      {"prodMixed", 1, false},
      {"prodCross", 1, false}},
     {},
     10,
     4,
     126,
     {"BabyAdd_4d10bd4b8f5eb590"}},
    {"Num2Bits",
     {
         {"in", 0x08b73807b55c4bbeULL, 190, S, 0, nullptr, {}},
         {"out", 0x19f79b1921bbcfffULL, 255, S, 1, nullptr, {250}},
     },
     {{"in", 1, true}, {"out", 250, false}},
     {},
     251,
     1,
     2,
     {"Num2Bits_615abe7f710c8f9d"}},
};

// The names an input file can bring in from outside: their keys must be fnv1a of the name. The
// other keys were fixed when the circuit was compiled and are taken as they stand.
inline const std::vector<const char*> kHashedNames = {"in", "out"};

// The sizes arrays, in the order tables.cpp defines them; the entries must use exactly these.
inline const std::vector<const char*> kSizesNames = {
    "sizes_0", "sizes_2", "sizes_4", "sizes_63", "sizes_250", "sizes_500", "sizes_2_16",
};

// Totals of the circuit record.
constexpr int kSignalCount = 13109;
constexpr int kComponentCount = 384;
constexpr int kInputSignals = 6804;
constexpr int kWitnessCount = 5541;
constexpr int kWindowsPerSegment = 63;

// Components with the template and first signal they must get from the numbering.
struct ComponentFigure {
    int component;
    const char* templateName;
    int firstSignal;
};
inline const std::vector<ComponentFigure> kComponentFigures = {
    {0, "Main", 1},          {1, "Pedersen", 5},       {2, "EscalarMul", 507},
    {3, "EscalarMul", 6557}, {382, "Num2Bits", 12607}, {383, "Num2Bits", 12858},
};

// Per segment: where its windows, multiplexers and adders start, as components and as signals.
// Window w is component window + w with signals from windowSignal + 92w; its MultiMux4 and
// BabyAdd are components mux + 2w and mux + 1 + 2w.
struct SegmentFigure {
    int window;
    int mux;
    int windowSignal;
    int witnessStart;  // first position of the segment's window pattern
};
inline const std::vector<SegmentFigure> kSegmentFigures = {
    {4, 67, 761, 505},
    {193, 256, 6811, 3023},
};
constexpr int kSignalsPerWindow = 92;

// Single signals that lookups must give: component, name, element, signal.
struct SignalFigure {
    int component;
    const char* name;
    int element;
    int signal;
};
inline const std::vector<SignalFigure> kSignalFigures = {
    {67, "term3210", 0, 807}, {380, "muxChoices", 31, 12554}, {381, "sumX", 0, 12601},
    {381, "sumY", 0, 12602},  {383, "out", 249, 13108},       {0, "in", 1, 2},
};

// Witness positions and the signals they must name.
inline const std::vector<std::pair<int, int>> kWitnessFigures = {
    {0, 0},       {1, 12601},   {2, 12602},   {3, 1},        {4, 2},      {5, 12609},
    {253, 12857}, {254, 12860}, {502, 13108}, {503, 6551},   {504, 6552}, {505, 847},
    {2985, 6509}, {3022, 6556}, {3023, 6897}, {5540, 12606},
};

// The prime field and the curve a*x^2 + y^2 = 1 + d*x^2*y^2 over it.
constexpr const char* kPrime =
    "21888242871839275222246405745257275088548364400416034343698204186575808495617";
constexpr unsigned long kCurveA = 168700;
constexpr unsigned long kCurveD = 168696;

struct PointText {
    const char* x;
    const char* y;
};

// Base points of the first and the second segment.
inline const PointText kB1 = {
    "10457101036533406547632367118273992217979173478358440826365724437999023779287",
    "19824078218392094440610104313265183977899662750282163392862422243483260492317"};
inline const PointText kB2 = {
    "2671756056509184035029146175565761955751135805354291559563293617232983272177",
    "2663205510731142763556352975002641716101654201788071096152948830924149045094"};

// Known table entries to check the derivation against: segment, window, entry, point.
struct ReferencePoint {
    int segment;
    int window;
    int entry;
    PointText point;
};
inline const std::vector<ReferencePoint> kReferencePoints = {
    {0,
     0,
     2,
     {"15150626452948049369558454258951944998473656205066551147085410927099501966490",
      "21657770039429068954764921491703322863664647353875839647666513628925174100369"}},
    {0,
     1,
     1,
     {"12450335349329341951046673370985198995222494147242666947722075876342898395656",
      "9951734758650769346072820441375790271574478261506572354164134999444817046690"}},
    {1,
     1,
     1,
     {"19455639892203982161904065887827858143789210199458192045947095791879563002868",
      "5728209579115735160253096048399417829610899048655747609318106071850801912321"}},
};

}  // namespace generator
