#pragma once

// The texts that users type for enumerated arguments. Each area lists its own in a file of zto/enumerations/:
//
//     ZT_ENUMERATIONS {
//         enumerate<Zantor::Position::Type>({{"Long", Zantor::Position::Long}, {"Short", Zantor::Position::Short}});
//     }

#include "rv/enumerations.hpp"
#include "zto/objects.hpp"

#include <initializer_list>
#include <string>
#include <utility>

namespace ZantorAddin {

/// Fills the three registries from all the tables; and empties them.
void initializeAddin();
void shutdownAddin();

template <class T>
using Entries = std::initializer_list<std::pair<const char*, T>>;

/// Values, for arguments of kind `T` and for `Ravlin::enumLookup<T>`.
template <class T>
void enumerate(Entries<T> entries) {
    for (const auto& [id, value] : entries)
        Ravlin::EnumTypeRegistry::instance().registerType(Ravlin::typeName<T>(), id, value);
}

/// Creators, for `EnumClassRegistry::instance().get<Creator>(family, id)`.
template <class Creator>
void enumerateClasses(const std::string& family, Entries<Creator> entries) {
    for (const auto& [id, creator] : entries)
        Ravlin::EnumClassRegistry::instance().registerType(family, id, creator);
}

/// Adds a function to those that `initializeAddin` calls.
struct EnumerationTables {
    explicit EnumerationTables(void (*registerTables)());
};

} // namespace ZantorAddin

/// Starts the body of the function that registers this file's tables at every start-up.
#define ZT_ENUMERATIONS                                                                                                \
    static void registerTables();                                                                                      \
    static const ::ZantorAddin::EnumerationTables tablesOfThisFile(registerTables);                                    \
    static void registerTables()
