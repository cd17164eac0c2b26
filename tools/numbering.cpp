/*
 * Numbers the components and signals of the circuit by a depth-first walk from Main, then compares
 * the result with the listed figures. The constructor pushes the root, lets visit hand out signal
 * blocks and child numbers, and sets instance numbers in a second pass. The two checks come last
 * because they go through sub and signal, which read the firstSignal and child values that visit
 * stored. A mismatch ends the program through require, so a Numbering that finishes construction
 * has passed both checks.
 */
#include "tools/numbering.hpp"

#include <map>

#include "tools/require.hpp"
#include "tools/templates.hpp"

namespace generator {

namespace {

// Goes from totals to single positions: the component count is settled before components are
// indexed by the listed numbers further down.
void checkNumbering(const Numbering& num) {
    require(num.signalCount == kSignalCount,
            "numbering gives " + str(num.signalCount) + " signals");
    require(static_cast<int>(num.components.size()) == kComponentCount,
            "numbering gives " + str(num.components.size()) + " components");
    std::map<std::string, int> instances;
    // A template without components is absent from the map, and the lookup below then reads it as
    // 0.
    for (const Component& c : num.components) ++instances[c.tpl->name];
    for (const Template& t : kTemplates) {
        require(instances[t.name] == t.instances,
                std::string(t.name) + " has " + str(instances[t.name]) + " instances");
    }
    // The message is built even when the check passes, so c must be a valid component number.
    auto expect = [&](int c, const std::string& tpl, int first) {
        require(tpl == num.components[c].tpl->name && first == num.components[c].firstSignal,
                "component " + str(c) + " is " + num.describe(c) + " from signal " +
                    str(num.components[c].firstSignal) + ", expected " + tpl + " from " +
                    str(first));
    };
    for (const ComponentFigure& f : kComponentFigures)
        expect(f.component, f.templateName, f.firstSignal);
    for (size_t s = 0; s < kSegmentFigures.size(); ++s) {
        const SegmentFigure& seg = kSegmentFigures[s];
        // The multiplier of segment s is reached by name from Main, so the walk is tested against
        // the figures rather than the figures against themselves.
        int mul = num.sub(num.sub(0, "hasher"), "segmentMuls", static_cast<int>(s));
        for (int w = 0; w < kWindowsPerSegment; ++w) {
            int window = seg.window + w;
            int base = seg.windowSignal + kSignalsPerWindow * w;
            require(
                num.sub(mul, "windows", w) == window,
                "window " + str(w) + " of segment " + str(s) + " is not component " + str(window));
            expect(window, "EscalarMulWindow", base);
            // All windows of a segment are numbered before the first is visited, and each visit
            // then adds a mux and an adder. Window 3 therefore owns components seg.mux + 6 and
            // seg.mux + 7.
            require(num.sub(window, "tableMux") == seg.mux + 2 * w &&
                        num.sub(window, "pointAdder") == seg.mux + 2 * w + 1,
                    "sub-components of component " + str(window));
            // The window's own 8 signals come first, then the mux block up to base + 81, then the
            // adder.
            expect(seg.mux + 2 * w, "MultiMux4", base + 8);
            expect(seg.mux + 2 * w + 1, "BabyAdd", base + 82);
        }
    }
    for (const SignalFigure& f : kSignalFigures) {
        int s = num.signal(f.component, f.name, f.element);
        require(s == f.signal, std::string(f.name) + "[" + str(f.element) + "] of component " +
                                   str(f.component) + " is signal " + str(s) + ", expected " +
                                   str(f.signal));
    }
    // The blocks tile signals 1 to signalCount - 1 without gap or overlap.
    std::map<int, int> blocks;
    // Keyed by first signal because component order is not signal order: siblings get adjacent
    // numbers, but a whole subtree of signals lies between their blocks.
    for (const Component& c : num.components) blocks[c.firstSignal] = c.tpl->signalCount;
    int next = 1;
    for (const auto& [first, count] : blocks) {
        require(first == next, "signal blocks leave a gap or overlap at " + str(next));
        next = first + count;
    }
    // After the last block, next is one past the highest signal, which must equal the total
    // including signal 0.
    require(next == kSignalCount, "signal blocks end at " + str(next));
}

// Per-instance names are listed in component order; make sure that order is the one they name.
void checkFunctionOrder(const Numbering& num) {
    for (const Component& c : num.components) {
        if (std::string(c.tpl->name) == "EscalarMul") {
            // c refers to an element of num.components, so equal addresses mean equal component
            // numbers.
            require(&num.components[num.sub(num.sub(0, "hasher"), "segmentMuls", c.instance)] == &c,
                    "EscalarMul function order differs from component order");
        }
        if (std::string(c.tpl->name) == "EscalarMulWindow") {
            // Instances run through one segment's windows before the next: instance
            // kWindowsPerSegment gives s = 1, w = 0.
            int s = c.instance / kWindowsPerSegment;
            int w = c.instance % kWindowsPerSegment;
            int mul = num.sub(num.sub(0, "hasher"), "segmentMuls", s);
            require(&num.components[num.sub(mul, "windows", w)] == &c,
                    "window function order differs from component order");
        }
    }
}

}  // namespace

Numbering::Numbering() {
    // The empty path keeps a leading dot out of the children's paths. The -1 values are
    // placeholders until the walk and the instance pass fill them.
    components.push_back({&templateNamed("Main"), "", -1, -1, {}});
    visit(0);
    std::map<std::string, int> instances;
    for (Component& c : components) c.instance = instances[c.tpl->name]++;
    checkNumbering(*this);
    checkFunctionOrder(*this);
}

// Adds three parts: with a block from signal 100, an offset of 3 and element 2, the result is 105.
// An entry without dimensions accepts only element 0, and c itself is not checked.
int Numbering::signal(int c, const std::string& name, int element) const {
    const Template& t = *components[c].tpl;
    const Entry& e = t.entries[entryIndex(t, name)];
    require(e.kind == Kind::signal, name + " is no signal of " + t.name);
    require(element >= 0 && element < elementCount(e.dims), name + " has no such element");
    return components[c].firstSignal + e.offset + element;
}

int Numbering::sub(int c, const std::string& name, int element) const {
    const Template& t = *components[c].tpl;
    int i = entryIndex(t, name);
    const Entry& e = t.entries[i];
    require(e.kind == Kind::component, name + " is no sub-component of " + t.name);
    require(element >= 0 && element < elementCount(e.dims), name + " has no such element");
    // Plain addition works because visit numbers the elements of an entry consecutively. An entry
    // missing from the walk would still hold -1 here, which is why checkTemplate demands a
    // complete walk.
    return components[c].child[i] + element;
}

std::string Numbering::describe(int c) const {
    const Component& comp = components[c];
    return std::string(comp.tpl->name) + (comp.path.empty() ? "" : " " + comp.path);
}

// A component takes the next block of signals; then each child in walk order: all its
// elements take the next component numbers, and each is visited with its whole subtree.
void Numbering::visit(int c) {
    // t points into the template data, so it survives the push_back calls below. Those may move
    // the components, hence components[c] is indexed afresh each time instead of being held by
    // reference.
    const Template& t = *components[c].tpl;
    // During the walk signalCount is the next free signal number; it becomes the total once the
    // walk ends.
    components[c].firstSignal = signalCount;
    components[c].child.assign(t.entries.size(), -1);
    signalCount += t.signalCount;
    for (const char* name : t.walk) {
        int i = entryIndex(t, name);
        const Entry& e = t.entries[i];
        int n = elementCount(e.dims);
        int first = static_cast<int>(components.size());
        components[c].child[i] = first;
        std::string prefix = components[c].path.empty() ? "" : components[c].path + ".";
        for (int k = 0; k < n; ++k) {
            std::string path = prefix + name + (e.dims.empty() ? "" : "[" + str(k) + "]");
            components.push_back({&templateNamed(e.child), path, -1, -1, {}});
        }
        // Must stay a separate loop: visiting inside the first one would put grandchildren between
        // siblings. With elements 5 and 6, the children of 5 start at 7.
        for (int k = 0; k < n; ++k) visit(first + k);
    }
}

}  // namespace generator
