/*
 * Finds templates and entries by name, places a template's keys in a 256-slot hash table, and
 * checks that the template data agrees with itself. checkTemplates takes each template alone first
 * and then compares keys across all of them. The name lookups end the program on an unknown name,
 * so their callers handle no error result. placeKeys reads key 0 as a free slot and so depends on
 * the nonzero keys that checkTemplate demands.
 */
#include "tools/templates.hpp"

#include <map>
#include <set>

#include "c/utils.hpp"
#include "tools/require.hpp"

namespace generator {

namespace {

// Relative first signal of a block of the template's layout.
int blockOffset(const Template& t, const std::string& name) {
    int offset = 0;
    for (const Block& b : t.layout) {
        if (name == b.name) return offset;
        // Each block starts where the previous ones end: with counts 2, 1 and 4, the third block
        // has offset 3.
        offset += b.count;
    }
    fail(std::string(t.name) + " has no signal " + name);
}

// Keys, layout, inputs and walk of one template agree with each other.
void checkTemplate(const Template& t) {
    const std::string where = std::string(t.name) + ": ";
    std::set<std::string> names;
    for (const Entry& e : t.entries) {
        // insert reports false for a name already present. A duplicate could not be reached, since
        // entryIndex returns the first match.
        require(names.insert(e.name).second, where + "entry " + e.name + " twice");
        require(e.key != 0, where + "key of " + e.name + " is 0");
        if (e.kind == Kind::signal) {
            require(e.offset == blockOffset(t, e.name),
                    where + "listed offset of " + e.name + " is not its place in the layout");
        } else {
            // Called only for its failure: it stops the program if the child template does not
            // exist.
            templateNamed(e.child);
        }
    }
    int signals = 0;
    int inputs = 0;
    bool inputsOver = false;
    std::set<std::string> blocks;
    for (const Block& b : t.layout) {
        require(blocks.insert(b.name).second, where + "signal " + b.name + " twice");
        const Entry& e = t.entries[entryIndex(t, b.name)];
        require(e.kind == Kind::signal, where + b.name + " is a sub-component");
        // An entry with dimensions 4 and 2 needs a block of 8 signals, one without dimensions a
        // block of 1.
        require(elementCount(e.dims) == b.count, where + "shape of " + b.name + " is not its size");
        // Inputs must form one run at the front of the layout; the first non-input block sets
        // inputsOver for good.
        require(!(b.input && inputsOver), where + "input " + b.name + " after a non-input");
        inputsOver = inputsOver || !b.input;
        signals += b.count;
        if (b.input) inputs += b.count;
    }
    require(signals == t.signalCount, where + "layout has " + str(signals) + " signals");
    require(inputs == t.inputSignalCount, where + "layout has " + str(inputs) + " inputs");
    size_t subs = 0;
    for (const Entry& e : t.entries) {
        if (e.kind == Kind::signal) {
            require(blocks.count(e.name) == 1, where + e.name + " has no place in the layout");
        } else {
            ++subs;
        }
    }
    std::set<std::string> walked;
    for (const char* name : t.walk) {
        require(t.entries[entryIndex(t, name)].kind == Kind::component,
                where + "walk names signal " + name);
        require(walked.insert(name).second, where + "walk names " + name + " twice");
    }
    // walked holds distinct sub-component names, so equal sizes mean none is left out. Numbering
    // would otherwise leave that entry's child at -1.
    require(walked.size() == subs, where + "walk misses a sub-component");
    require(t.functions.size() == 1 || static_cast<int>(t.functions.size()) == t.instances,
            where + "function names fit neither one shared nor one per instance");
    std::set<std::string> functions;
    for (const std::string name : t.functions) {
        const std::string prefix = std::string(t.name) + "_";
        // For Main the name must have 5 + 16 = 21 characters, begin with "Main_" and continue in
        // digits or lowercase a to f. The length test comes first, so the search always covers
        // exactly 16 characters.
        bool named = name.size() == prefix.size() + 16 &&
                     name.compare(0, prefix.size(), prefix) == 0 &&
                     name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
        require(named, where + "function " + name + " is not named <template>_<16 hex digits>");
        require(functions.insert(name).second, where + "function " + name + " twice");
    }
}

// One key per name across all templates, one name per key, and the names that come from outside
// hash to their keys.
void checkKeys() {
    std::map<std::string, uint64_t> keyOf;
    std::map<uint64_t, std::string> nameOf;
    for (const Template& t : kTemplates) {
        for (const Entry& e : t.entries) {
            // emplace keeps an existing pair and returns it, so each later sighting is compared
            // with the first one. The second map does the same in the other direction and catches
            // two names sharing a key.
            auto k = keyOf.emplace(e.name, e.key).first;
            require(k->second == e.key, std::string("two keys for ") + e.name);
            auto n = nameOf.emplace(e.key, e.name).first;
            require(n->second == e.name, "one key for " + n->second + " and " + e.name);
        }
    }
    for (const char* name : kHashedNames) {
        // Has to precede the lookup below, where operator[] would insert a key of 0 for an unknown
        // name.
        require(keyOf.count(name) == 1, std::string("no key for ") + name);
        require(fnv1a(name) == keyOf[name], std::string("key of ") + name + " is not fnv1a(\"" +
                                                name + "\") = " + int_to_hex(fnv1a(name)));
    }
}

}  // namespace

// The product starts at 1, so no dimensions means a single element, while a dimension of 0 gives
// no elements.
int elementCount(const std::vector<int>& dims) {
    int n = 1;
    for (int d : dims) n *= d;
    return n;
}

// Returns a reference into kTemplates, not a copy; Numbering stores its address in each component.
const Template& templateNamed(const std::string& name) {
    for (const Template& t : kTemplates) {
        if (name == t.name) return t;
    }
    fail("no template " + name);
}

// The index serves both t.entries and Component::child, which visit sizes to match.
int entryIndex(const Template& t, const std::string& name) {
    for (size_t i = 0; i < t.entries.size(); ++i) {
        if (name == t.entries[i].name) return static_cast<int>(i);
    }
    fail(std::string(t.name) + " has no entry " + name);
}

HashTable placeKeys(const Template& t) {
    HashTable table{};
    int used = 0;
    for (size_t i = 0; i < t.entries.size(); ++i) {
        const Entry& e = t.entries[i];
        int slot = static_cast<int>(e.key & 0xff);
        // Equal keys share a home slot, so probing for a repeated key runs into the earlier one
        // and stops there.
        while (table[slot].key != 0) {
            require(table[slot].key != e.key,
                    std::string(t.name) + ": key of " + e.name + " twice");
            // A key with low byte 0xff that finds slot 255 taken tries slot 0 next.
            slot = (slot + 1) % 256;
        }
        table[slot] = {e.key, static_cast<int>(i)};
        ++used;
        // Where keys collide, the slot depends on which came first, so reordering entries can
        // change the listed slots.
        require(slot == e.slot, std::string(t.name) + ": " + e.name + " placed in slot " +
                                    str(slot) + ", listed " + str(e.slot));
    }
    // Linear probing for an absent key ends at an empty slot, so at least one must remain: 255
    // entries pass, 256 do not.
    require(used < 256, std::string(t.name) + ": hash table has no empty slot");
    return table;
}

void checkTemplates() {
    for (const Template& t : kTemplates) checkTemplate(t);
    checkKeys();
}

}  // namespace generator
