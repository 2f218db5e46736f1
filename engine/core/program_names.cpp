/*
 * Holds one process-wide set of names, built with its defaults on first use and replaced whole.
 */
#include "engine/core/program_names.h"

namespace eng {

namespace {
ProgramNames& current() {
    static ProgramNames names;
    return names;
}
}  // namespace

void setProgramNames(ProgramNames names) {
    current() = std::move(names);
}

const ProgramNames& programNames() {
    return current();
}

}  // namespace eng
