#pragma once

// The record that the repository keeps of how each of its objects was built: the constructor's name, its arguments as
// the cells gave them, the objects that those arguments name, and the properties set afterwards. It is what a save
// writes, what a load reads back, and what the repository rebuilds an object from when one that it stands on changes.
// The arguments' shapes come from the constructor's declaration (`Field`, `ValueObjectClass`), so that a file read
// back is checked as the cells were. A value object is made once for each object, by the thousand in a book: its
// arguments and its precedents share its one allocation.

#include "common/trailingarrays.hpp"
#include "rv/property.hpp"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ravlin {

class Object;
class ValueObject;

/// What a field holds, element by element: one alternative of `property_t`, or a cell's value whatever it is.
enum class Stored { Flag = 1, Text, Integer, Real, Cell };

/// When a text in a field names an object that this one is built from.
enum class Precedent { Never, UnlessEmpty, UnlessNumber };

/// One argument of a constructor, as value objects and object files hold it.
struct Field {
    const char* name;
    Stored stored;
    int rank; ///< 0 for a single value, 1 for a list, 2 for a list of rows.
    Precedent precedent;

    /// Fails unless `value` has this field's shape and type.
    void check(const property_t& value) const;
    /// Adds the identifiers of the objects that `value`, as this field holds it, names.
    void addPrecedents(const property_t& value, std::set<std::string>& ids) const;
    /// Whether `found` holds for an identifier of an object that `value`, as this field holds it, names.
    bool anyPrecedent(const property_t& value, const std::function<bool(const std::string&)>& found) const;
};

/// What all the value objects of one constructor share. It follows from the constructor's declaration.
struct ValueObjectClass {
    using Creator = std::function<boost::shared_ptr<Object>(const boost::shared_ptr<ValueObject>&)>;

    std::string name;
    std::vector<Field> fields;
    Creator creator;
};

/// The record of how an object was built, from which it can be built again: the constructor's arguments by name, and
/// as user properties what was set afterwards.
///
/// A value object, its values and its precedents' identifiers live in one block (trailing arrays), together with the
/// count of its owners.
class ValueObject final {
    struct Made {};

public:
    using UserProperties = std::map<std::string, property_t, std::less<>>;

    /// `values`, which are moved from, stand in the order of the class's fields. The class must outlive the value
    /// object. With `recordingPrecedents` it comes out as if `recordPrecedents` had been called.
    static boost::shared_ptr<ValueObject> make(const ValueObjectClass& objectClass, std::string objectId,
                                               std::span<property_t> values, bool permanent,
                                               bool recordingPrecedents = false);

    /// For `make` only: the first `recordedCount` of `precedents` are the recorded identifiers.
    ValueObject(Common::TrailingArray<std::string> precedents, Common::TrailingArray<property_t> values, Made,
                const ValueObjectClass& objectClass, std::string&& objectId, bool permanent, std::size_t recordedCount);
    ValueObject(const ValueObject&) = delete;
    ValueObject& operator=(const ValueObject&) = delete;

    /// A new value object with the same class, identifier, values and user properties, and no precedents recorded.
    boost::shared_ptr<ValueObject> copy() const;

    const ValueObjectClass& objectClass() const { return *class_; }
    const std::string& className() const { return className_ ? *className_ : class_->name; }
    std::span<const property_t> values() const { return values_.elements(); }
    bool permanent() const { return permanent_; }
    const UserProperties& userProperties() const { return userProperties_; }

    /// The identifier as the constructor was given it, which may be empty.
    const std::string& objectId() const { return objectId_; }
    /// The identifier under which the object is stored: the generated one where none was given.
    std::string storedId() const;

    /// The fields in order, "Permanent", then the user properties.
    std::vector<std::string> getPropertyNamesVector() const;

    /// The user property of exactly this name, else the system property.
    property_t getProperty(std::string_view name) const;
    /// Sets the field of exactly this name (or "Permanent"), else a user property. Precedents stay as they are.
    void setProperty(std::string_view name, property_t value);

    /// A field, "ObjectId", "ClassName" or "Permanent", in any case.
    property_t getSystemProperty(std::string_view name) const;
    void setSystemProperty(std::string_view name, property_t value);

    /// Null when there is none of exactly this name.
    const property_t* findUserProperty(std::string_view name) const;
    void setUserProperties(UserProperties properties) { userProperties_ = std::move(properties); }

    /// The objects that this one was built from, as of the last `recordPrecedents`: sorted, without repeats.
    std::span<const std::string> precedentIDs() const {
        return {overflow_ ? overflow_.get() : blockPrecedents_.data(), precedentCount_};
    }
    void recordPrecedents();

private:
    const ValueObjectClass* class_;
    Common::TrailingArray<property_t> values_;
    /// As many as the values named when the object was made; the first `precedentCount_` are the identifiers, unless
    /// more were recorded since, which `overflow_` then holds.
    Common::TrailingArray<std::string> blockPrecedents_;
    std::unique_ptr<std::string[]> overflow_;
    std::uint32_t precedentCount_;
    bool permanent_;
    std::string objectId_;
    std::optional<std::string> className_; ///< Where it is not the class's own.
    UserProperties userProperties_;
};

} // namespace Ravlin
