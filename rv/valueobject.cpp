#include "rv/valueobject.hpp"

#include "rv/exception.hpp"
#include "rv/text.hpp"

#include <boost/container/small_vector.hpp>

#include <algorithm>

namespace Ravlin {

namespace {

constexpr CaseInsensitiveEqual sameName;

void checkElements(const property_t& value, Stored stored, int rank) {
    if (rank > 0) {
        for (const property_t& element : value.get<property_t::List>())
            checkElements(element, stored, rank - 1);
    } else if (stored != Stored::Cell) {
        requireType(value, static_cast<property_t::Type>(stored));
    }
}

/// Calls `add` with each identifier of an object that `value`, as `field` holds it at this rank, names.
template <class Add>
void processPrecedentID(const property_t& value, const Field& field, int rank, const Add& add) {
    if (field.precedent == Precedent::Never)
        return;
    if (rank > 0) {
        for (const property_t& element : value.get<property_t::List>())
            processPrecedentID(element, field, rank - 1, add);
    } else if (const auto* id = value.getIf<std::string>()) {
        if (!id->empty() && !(field.precedent == Precedent::UnlessNumber && readNumber(*id)))
            add(*id);
    }
}

/// The position of the field of this name in any case; the number of fields when there is none.
std::size_t positionOf(const std::vector<Field>& fields, std::string_view name) {
    return std::ranges::find_if(fields, [&](const Field& field) { return sameName(field.name, name); }) -
           fields.begin();
}

} // namespace

void Field::check(const property_t& value) const {
    try {
        checkElements(value, stored, rank);
    } catch (const std::exception& e) {
        if (rank == 0)
            throw;
        failListProperty(rank, upperCase(name),
                         stored == Stored::Cell ? typeName<property_t>()
                                                : typeName(static_cast<property_t::Type>(stored)),
                         e.what());
    }
}

void Field::addPrecedents(const property_t& value, std::set<std::string>& ids) const {
    processPrecedentID(value, *this, rank, [&ids](const std::string& id) { ids.insert(id); });
}

ValueObject::ValueObject(const ValueObjectClass& objectClass, std::string objectId, std::vector<property_t> values,
                         bool permanent)
    : class_(&objectClass), objectId_(std::move(objectId)), values_(std::move(values)), permanent_(permanent) {}

std::string ValueObject::storedId() const {
    return getProperty("OBJECTID").get<std::string>();
}

std::vector<std::string> ValueObject::getPropertyNamesVector() const {
    std::vector<std::string> names;
    for (const Field& field : class_->fields)
        names.emplace_back(field.name);
    names.emplace_back("Permanent");
    for (const auto& [name, value] : userProperties_)
        names.push_back(name);
    return names;
}

property_t ValueObject::getProperty(std::string_view name) const {
    const property_t* value = findUserProperty(name);
    return value ? *value : getSystemProperty(name);
}

void ValueObject::setProperty(std::string_view name, property_t value) {
    if (name == "Permanent" || std::ranges::any_of(class_->fields, [&](const Field& f) { return f.name == name; }))
        setSystemProperty(name, std::move(value));
    else
        userProperties_.insert_or_assign(std::string(name), std::move(value));
}

property_t ValueObject::getSystemProperty(std::string_view name) const {
    if (sameName(name, "OBJECTID"))
        return objectId_;
    if (sameName(name, "CLASSNAME"))
        return className();
    if (sameName(name, "PERMANENT"))
        return permanent_;
    const std::size_t position = positionOf(class_->fields, name);
    if (position == values_.size())
        fail("Error: attempt to retrieve non-existent Property: '", name, "'");
    return values_[position];
}

void ValueObject::setSystemProperty(std::string_view name, property_t value) {
    if (sameName(name, "OBJECTID")) {
        objectId_ = value.get<std::string>();
    } else if (sameName(name, "CLASSNAME")) {
        if (const std::string& className = value.get<std::string>(); className == class_->name)
            className_.reset();
        else
            className_ = className;
    } else if (sameName(name, "PERMANENT")) {
        requireType(value, property_t::Type::Flag);
        permanent_ = value.get<bool>();
    } else {
        const std::size_t position = positionOf(class_->fields, name);
        if (position == values_.size())
            fail("Error: attempt to set non-existent Property: '", name, "'");
        class_->fields[position].check(value);
        values_[position] = std::move(value);
    }
}

const property_t* ValueObject::findUserProperty(std::string_view name) const {
    const auto found = userProperties_.find(name);
    return found == userProperties_.end() ? nullptr : &found->second;
}

void ValueObject::recordPrecedents() {
    boost::container::small_vector<const std::string*, 8> ids;
    for (std::size_t i = 0; i < values_.size(); ++i)
        processPrecedentID(values_[i], class_->fields[i], class_->fields[i].rank,
                           [&ids](const std::string& id) { ids.push_back(&id); });
    std::sort(ids.begin(), ids.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    ids.erase(std::unique(ids.begin(), ids.end(), [](const std::string* a, const std::string* b) { return *a == *b; }),
              ids.end());
    std::vector<std::string> recorded;
    recorded.reserve(ids.size());
    for (const std::string* id : ids)
        recorded.push_back(*id);
    precedentIDs_ = std::move(recorded);
}

} // namespace Ravlin
