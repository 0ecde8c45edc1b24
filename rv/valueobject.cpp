#include "rv/valueobject.hpp"

#include "common/withroom.hpp"
#include "rv/exception.hpp"
#include "rv/text.hpp"

#include <boost/container/small_vector.hpp>
#include <boost/iterator/indirect_iterator.hpp>
#include <boost/smart_ptr/make_shared_object.hpp>

#include <algorithm>
#include <memory>
#include <utility>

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

using Identifiers = boost::container::small_vector<const std::string*, 8>;

/// The identifiers that the values name, sorted and without repeats; they point into `values`.
Identifiers precedentsOf(std::span<const property_t> values, const std::vector<Field>& fields) {
    Identifiers ids;
    for (std::size_t i = 0; i < values.size(); ++i)
        processPrecedentID(values[i], fields[i], fields[i].rank, [&ids](const std::string& id) { ids.push_back(&id); });
    std::sort(ids.begin(), ids.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    ids.erase(std::unique(ids.begin(), ids.end(), [](const std::string* a, const std::string* b) { return *a == *b; }),
              ids.end());
    return ids;
}

/// The strings that `ids` point to, from first to last.
auto identifiers(std::span<const std::string* const> ids) {
    return std::pair(boost::make_indirect_iterator(ids.begin()), boost::make_indirect_iterator(ids.end()));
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

boost::shared_ptr<ValueObject> ValueObject::make(const ValueObjectClass& objectClass, std::string objectId,
                                                 std::span<property_t> values, bool permanent,
                                                 bool recordingPrecedents) {
    static_assert(alignof(property_t) <= alignof(std::max_align_t) && alignof(std::string) == alignof(property_t));
    const Identifiers ids = precedentsOf(values, objectClass.fields);
    Common::RoomRequest request{.extra = values.size() * sizeof(property_t) + ids.size() * sizeof(std::string)};
    // The allocation leaves `request.room` set before the constructor reads it.
    return boost::allocate_shared<ValueObject>(Common::WithRoom<ValueObject, std::max_align_t>(request), Made{},
                                               objectClass, std::move(objectId), values, permanent, ids,
                                               recordingPrecedents, &request.room);
}

ValueObject::ValueObject(Made, const ValueObjectClass& objectClass, std::string&& objectId,
                         std::span<property_t> values, bool permanent, std::span<const std::string* const> precedents,
                         bool recorded, std::byte* const* room)
    : class_(&objectClass), values_(reinterpret_cast<property_t*>(*room)),
      valueCount_(static_cast<std::uint32_t>(values.size())),
      precedentCount_(recorded ? static_cast<std::uint32_t>(precedents.size()) : 0),
      precedentRoom_(static_cast<std::uint32_t>(precedents.size())), permanent_(permanent),
      objectId_(std::move(objectId)) {
    precedents_ = blockPrecedents();
    // The identifiers point into `values`: they are copied before the values are moved.
    if (recorded) {
        const auto [first, last] = identifiers(precedents);
        std::uninitialized_copy(first, last, precedents_);
    } else {
        std::uninitialized_default_construct_n(precedents_, precedentRoom_);
    }
    std::uninitialized_move(values.begin(), values.end(), values_);
}

ValueObject::~ValueObject() {
    std::destroy_n(values_, valueCount_);
    std::destroy_n(blockPrecedents(), precedentRoom_);
}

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
    if (position == valueCount_)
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
        if (position == valueCount_)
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
    const Identifiers ids = precedentsOf({values_, valueCount_}, class_->fields);
    const auto [first, last] = identifiers(ids);
    std::string* const inBlock = blockPrecedents();
    if (ids.size() <= precedentRoom_) {
        std::copy(first, last, inBlock);
        std::fill(inBlock + ids.size(), inBlock + precedentRoom_, std::string());
        spilled_ = {};
        precedents_ = inBlock;
    } else {
        // A new list, so that a failure leaves the old one whole.
        spilled_ = std::vector<std::string>(first, last);
        precedents_ = spilled_.data();
    }
    precedentCount_ = static_cast<std::uint32_t>(ids.size());
}

} // namespace Ravlin
