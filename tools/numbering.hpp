// The numbers of all components and signals, from one depth-first walk of the templates.
#pragma once

#include <string>
#include <vector>

#include "tools/circuit_data.hpp"

namespace generator {

struct Component {
    const Template* tpl;
    std::string path;  // names from the main component down, e.g. hasher.segmentMuls[1]
    int firstSignal = -1;
    int instance = -1;       // place among the template's components in component order
    std::vector<int> child;  // per entry: component of element 0 of a sub-component entry
};

class Numbering {
public:
    std::vector<Component> components;
    int signalCount = 1;  // signal 0 is the constant 1

    // Walks the templates and checks the result against the known figures.
    Numbering();

    // The number of one element of a signal, or of a sub-component, of component c.
    int signal(int c, const std::string& name, int element = 0) const;
    int sub(int c, const std::string& name, int element = 0) const;

    std::string describe(int c) const;

private:
    void visit(int c);
};

}  // namespace generator
