/*
 * Holds an object's constructor values beside the class description that names and types them, and
 * finds which other objects they name. Values and fields match by position, one value for each
 * field, and the lookups by name rely on that. A new value is checked against its field before it
 * is stored. The identifiers found in the values become the recorded precedents, either when make
 * builds the value object or when recordPrecedents is called; setting a value does not renew them.
 */
#include "rv/valueobject.hpp"

#include "rv/exception.hpp"
#include "rv/text.hpp"

#include <boost/container/small_vector.hpp>
#include <boost/iterator/indirect_iterator.hpp>

#include <algorithm>
#include <memory>
#include <utility>

namespace Ravlin {

namespace {

constexpr CaseInsensitiveEqual sameName;

// The rank counts the levels of lists around the elements: at rank 1 with Stored::Real, the value
// must be a list and each element a real. Elements stored as Stored::Cell may be of any type.
void checkElements(const property_t& value, Stored stored, int rank) {
    if (rank > 0) {
        requireType(value, property_t::Type::List);
        for (const property_t& element : value.get<property_t::List>())
            checkElements(element, stored, rank - 1);
    } else if (stored != Stored::Cell) {
        // The cast needs each Stored value other than Cell to equal the property_t::Type that it
        // stands for.
        requireType(value, static_cast<property_t::Type>(stored));
    }
}

/// Calls `add` with each identifier of an object that `value`, as `field` holds it at this rank, names.
template <class Add>
void processPrecedentID(const property_t& value, const Field& field, int rank, const Add& add) {
    if (field.precedent == Precedent::Never)
        return;
    // Takes the value to be a list at each level of the rank, as Field::check requires, so values
    // are checked first.
    if (rank > 0) {
        for (const property_t& element : value.get<property_t::List>())
            processPrecedentID(element, field, rank - 1, add);
    } else if (const auto* id = value.getIf<std::string>()) {
        // An empty text names no object. Where a field takes a number or an identifier, "0.05" is
        // passed over and "curve" is added; "0" is passed over too, because the test is whether a
        // number was read, not its value.
        if (!id->empty() && !(field.precedent == Precedent::UnlessNumber && readNumber(*id)))
            add(*id);
    }
}

/// The position of the field of this name in any case; the number of fields when there is none.
std::size_t positionOf(const std::vector<Field>& fields, std::string_view name) {
    // With no match, the search ends at the end of the list, and its distance from the start is
    // the number of fields.
    return std::ranges::find_if(fields, [&](const Field& field) { return sameName(field.name, name); }) -
           fields.begin();
}

using Identifiers = boost::container::small_vector<const std::string*, 8>;

/// The identifiers that the values name, sorted and without repeats; they point into `values`.
Identifiers precedentsOf(std::span<const property_t> values, const std::vector<Field>& fields) {
    Identifiers ids;
    for (std::size_t i = 0; i < values.size(); ++i)
        processPrecedentID(values[i], fields[i], fields[i].rank, [&ids](const std::string& id) { ids.push_back(&id); });
    // Sorts by text and not by address, which brings repeats together for the removal below. Case
    // counts here: "Curve" and "CURVE" both stay.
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

// Only a single number may be left out; an empty value in place of a list goes on to the check and
// is refused there. A refusal is passed on with the field's name.
void Field::check(const property_t& value) const {
    // A number left out: its argument gives the default or refuses it by name.
    if (rank == 0 && value.empty() && (stored == Stored::Integer || stored == Stored::Real))
        return;
    try {
        checkElements(value, stored, rank);
    } catch (const std::exception& e) {
        failParameter(name, e.what());
    }
}

void Field::addPrecedents(const property_t& value, std::set<std::string>& ids) const {
    processPrecedentID(value, *this, rank, [&ids](const std::string& id) { ids.insert(id); });
}

bool Field::anyPrecedent(const property_t& value, const std::function<bool(const std::string&)>& found) const {
    bool any = false;
    // Once one identifier is found, `found` is not called again, though the walk goes on to the
    // end.
    processPrecedentID(value, *this, rank, [&](const std::string& id) { any = any || found(id); });
    return any;
}

// Moves the values out of the caller's span, so the caller must not count on them afterwards.
boost::shared_ptr<ValueObject> ValueObject::make(const ValueObjectClass& objectClass, std::string objectId,
                                                 std::span<property_t> values, bool permanent,
                                                 bool recordingPrecedents) {
    // The identifiers are counted even when they are not to be recorded. With three of them, the
    // object then gets three blank texts and a recorded count of 0, and a later recordPrecedents
    // finds room for them.
    const Identifiers ids = precedentsOf(values, objectClass.fields);
    // The identifiers point into `values`: they are copied before the values are moved.
    const auto precedent = [&](std::size_t i) { return recordingPrecedents ? *ids[i] : std::string(); };
    const auto value = [&](std::size_t i) { return std::move(values[i]); };
    return Common::TrailingArrays(Common::arrayOf<std::string>(ids.size(), precedent),
                                  Common::arrayOf<property_t>(values.size(), value))
        .makeShared<ValueObject>(Made{}, objectClass, std::move(objectId), permanent,
                                 recordingPrecedents ? ids.size() : 0);
}

// Keeps the address of the class, which must therefore outlive the value object. The recorded
// count may be smaller than the array of precedents, whose blank entries do not count.
ValueObject::ValueObject(Common::TrailingArray<std::string> precedents, Common::TrailingArray<property_t> values, Made,
                         const ValueObjectClass& objectClass, std::string&& objectId, bool permanent,
                         std::size_t recordedCount)
    : class_(&objectClass), values_(std::move(values)), blockPrecedents_(std::move(precedents)),
      precedentCount_(static_cast<std::uint32_t>(recordedCount)), permanent_(permanent),
      objectId_(std::move(objectId)) {}

boost::shared_ptr<ValueObject> ValueObject::copy() const {
    // Since make empties the values that it is given, it gets a copy and this object keeps its
    // own. The class name and the user properties are not among its arguments, so they are set
    // afterwards.
    std::vector<property_t> values(values_.elements().begin(), values_.elements().end());
    const boost::shared_ptr<ValueObject> copied = make(*class_, objectId_, values, permanent_);
    copied->className_ = className_;
    copied->userProperties_ = userProperties_;
    return copied;
}

std::string ValueObject::storedId() const {
    // Goes through getProperty, so a user property of this name comes before the identifier held
    // in objectId_.
    return getProperty("OBJECTID").get<std::string>();
}

// Lists the fields in the order of the class, then "Permanent", then the user properties. The
// identifier and the class name are not added, though getSystemProperty answers for them.
std::vector<std::string> ValueObject::getPropertyNamesVector() const {
    std::vector<std::string> names;
    for (const Field& field : class_->fields)
        names.emplace_back(field.name);
    names.emplace_back("Permanent");
    for (const auto& [name, value] : userProperties_)
        names.push_back(name);
    return names;
}

// A user property hides a system property of the same name. A name that is neither fails in
// getSystemProperty.
property_t ValueObject::getProperty(std::string_view name) const {
    const property_t* value = findUserProperty(name);
    return value ? *value : getSystemProperty(name);
}

void ValueObject::setProperty(std::string_view name, property_t value) {
    // Names are compared exactly here, whereas getSystemProperty and setSystemProperty ignore
    // case.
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
    // One value for each field makes the number of values the "not found" position.
    if (position == values_.size())
        fail("Error: attempt to retrieve non-existent Property: '", name, "'");
    return values_[position];
}

void ValueObject::setSystemProperty(std::string_view name, property_t value) {
    if (sameName(name, "OBJECTID")) {
        objectId_ = value.get<std::string>();
    } else if (sameName(name, "CLASSNAME")) {
        // Only a name that differs from that of the class is kept; setting the class's own name
        // clears an earlier one.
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
        // Checked before the assignment, so that a refused value leaves the old one in place.
        class_->fields[position].check(value);
        values_[position] = std::move(value);
    }
}

const property_t* ValueObject::findUserProperty(std::string_view name) const {
    const auto found = userProperties_.find(name);
    return found == userProperties_.end() ? nullptr : &found->second;
}

void ValueObject::recordPrecedents() {
    const Identifiers ids = precedentsOf(values_.elements(), class_->fields);
    const auto [first, last] = identifiers(ids);
    // The block keeps the number of places that make gave it; more identifiers than that go to a
    // separate list.
    if (ids.size() <= blockPrecedents_.size()) {
        const std::span<std::string> inBlock = blockPrecedents_.elements();
        std::copy(first, last, inBlock.begin());
        // Blanks the places left over: with three places and two identifiers, the third becomes
        // empty and the count below becomes 2. The separate list is then no longer needed.
        std::fill(inBlock.begin() + ids.size(), inBlock.end(), std::string());
        overflow_.reset();
    } else {
        // A new list, so that a failure leaves the old one whole.
        auto larger = std::make_unique<std::string[]>(ids.size());
        std::copy(first, last, larger.get());
        overflow_ = std::move(larger);
    }
    // Set last, after the copying that can fail.
    precedentCount_ = static_cast<std::uint32_t>(ids.size());
}

} // namespace Ravlin
