#pragma once

#include "rv/property.hpp"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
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
/// A value object, its values and its precedents' identifiers live in one block, together with the count of its owners.
class ValueObject {
    struct Made {};

public:
    using UserProperties = std::map<std::string, property_t, std::less<>>;

    /// `values`, which are moved from, stand in the order of the class's fields. The class must outlive the value
    /// object. With `recordingPrecedents` it comes out as if `recordPrecedents` had been called.
    static boost::shared_ptr<ValueObject> make(const ValueObjectClass& objectClass, std::string objectId,
                                               std::span<property_t> values, bool permanent,
                                               bool recordingPrecedents = false);

    /// For `make` only: `*room`, once the block is allocated, is where the values and the precedents go; `precedents`
    /// point into `values`, and are recorded if `recorded`.
    ValueObject(Made, const ValueObjectClass& objectClass, std::string&& objectId, std::span<property_t> values,
                bool permanent, std::span<const std::string* const> precedents, bool recorded, std::byte* const* room);
    ValueObject(const ValueObject&) = delete;
    ValueObject& operator=(const ValueObject&) = delete;
    ~ValueObject();

    const ValueObjectClass& objectClass() const { return *class_; }
    const std::string& className() const { return className_ ? *className_ : class_->name; }
    std::span<const property_t> values() const { return {values_, valueCount_}; }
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
    std::span<const std::string> precedentIDs() const { return {precedents_, precedentCount_}; }
    void recordPrecedents();

private:
    /// The identifiers' room in the block, after the values.
    std::string* blockPrecedents() const { return reinterpret_cast<std::string*>(values_ + valueCount_); }

    const ValueObjectClass* class_;
    property_t* values_;
    std::string* precedents_; ///< In the block, or in `spilled_` when more are recorded than the values named at first.
    std::uint32_t valueCount_;
    std::uint32_t precedentCount_ = 0;
    std::uint32_t precedentRoom_; ///< Strings constructed in the block after the values.
    bool permanent_;
    std::string objectId_;
    std::optional<std::string> className_; ///< Where it is not the class's own.
    UserProperties userProperties_;
    std::vector<std::string> spilled_;
};

} // namespace Ravlin
