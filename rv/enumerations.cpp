/*
 * Keeps one hash table of type-erased values per type name and looks entries up in two steps, type
 * first and identifier second. An unknown type fails at once, whereas an unknown identifier yields
 * null, which `require` turns into an `UnknownText`. Listings are sorted copies, since the tables
 * have no order.
 */
#include "rv/enumerations.hpp"

#include <algorithm>
#include <unordered_map>

namespace Ravlin {

namespace {

// Lets a `string_view` be looked up without building a string.
struct TextHash : std::hash<std::string_view> {
    using is_transparent = void;
};

template <class Map>
std::vector<std::string> sortedKeys(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    std::ranges::sort(keys);
    return keys;
}

} // namespace

std::string textsTitle(std::string_view type) {
    // "enum Zantor::Option::Type" loses "enum ", then "Zantor::"; a name with neither a space nor
    // "::" passes unchanged.
    if (const std::size_t keyword = type.find(' '); keyword != std::string_view::npos)
        type.remove_prefix(keyword + 1);
    if (const std::size_t space = type.find("::"); space != std::string_view::npos)
        type.remove_prefix(space + 2);
    // A type within a class, such as "Option::Type", is "Option Type".
    std::string title(type);
    for (std::size_t at; (at = title.find("::")) != std::string::npos;)
        title.replace(at, 2, " ");
    return title;
}

UnknownText::UnknownText(std::string_view type, std::string_view text)
    : Exception("'" + std::string(text) + "' is not among the texts of " + textsTitle(type)), text_(text) {}

struct Registry::Tables {
    using Entries = std::unordered_map<std::string, std::any, CaseInsensitiveHash, CaseInsensitiveEqual>;
    std::unordered_map<std::string, Entries, TextHash, std::equal_to<>> typeMap;
};

Registry::Registry() : tables_(std::make_unique<Tables>()) {}

// Defined here because `unique_ptr` needs the complete `Tables` to delete it.
Registry::~Registry() = default;

void Registry::registerType(const std::string& type, const std::string& id, std::any value) {
    // The first identifier of a type creates its table. An identifier that differs only in case
    // replaces the value but keeps the spelling first registered.
    tables_->typeMap[type][id] = std::move(value);
}

void Registry::clear() {
    // Drops the types as well, and leaves pointers obtained from `find` dangling.
    tables_->typeMap.clear();
}

bool Registry::hasType(std::string_view type) const {
    return tables_->typeMap.contains(type);
}

std::vector<std::string> Registry::getTypes() const {
    return sortedKeys(tables_->typeMap);
}

std::vector<std::string> Registry::getTypeElements(const std::string& type) const {
    const auto entries = tables_->typeMap.find(type);
    if (entries == tables_->typeMap.end())
        fail("Registry::getTypeElements: invalid enum id: ", type);
    return sortedKeys(entries->second);
}

const std::any* Registry::find(std::string_view type, std::string_view id) const {
    const auto entries = tables_->typeMap.find(type);
    if (entries == tables_->typeMap.end())
        fail("Error retrieving Enumeration from Registry - the type '", type, "' is not available!");
    const auto entry = entries->second.find(id);
    // The pointer survives later registrations, as rehashing does not move elements.
    return entry == entries->second.end() ? nullptr : &entry->second;
}

const std::any& Registry::require(const std::any* entry, std::string_view type, std::string_view id) {
    if (!entry)
        throw UnknownText(type, id);
    return *entry;
}

} // namespace Ravlin
