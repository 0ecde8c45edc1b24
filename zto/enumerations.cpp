/*
 * Collects the functions that register tables, runs them at start-up, and empties the three
 * registries at shutdown.
 */
#include "zto/enumerations.hpp"

#include <vector>

namespace ZantorAddin {

namespace {

std::vector<void (*)()>& registrations() {
    // Being local, the list is built on first use, so constructors of static objects in other
    // files can add to it in whatever order they run.
    static std::vector<void (*)()> functions;
    return functions;
}

} // namespace

EnumerationTables::EnumerationTables(void (*registerTables)()) {
    registrations().push_back(registerTables);
}

void initializeAddin() {
    for (const auto registerTables : registrations())
        registerTables();
}

void shutdownAddin() {
    Ravlin::EnumTypeRegistry::instance().clear();
    Ravlin::EnumClassRegistry::instance().clear();
    Ravlin::EnumPairRegistry::instance().clear();
}

} // namespace ZantorAddin
