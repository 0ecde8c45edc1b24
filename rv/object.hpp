#pragma once

#include "rv/typename.hpp"
#include "rv/valueobject.hpp"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <iosfwd>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Ravlin {

/// What users set on an object after building it. Value objects record these as user properties.
enum class Setting {
    Flags,     ///< Self-contained state, such as extrapolation. Restored as soon as the object is built.
    Fixings,   ///< Restored by a load only: they live in a process-wide store, where they may be newer.
    References ///< Other objects, such as engines and pricers. Restored once a load or a rebuild is complete.
};

class Object;

/// Makes again a member call that an object records: the function's name followed by the arguments as they were
/// stored. The layer that declares the functions provides it.
class CallReplayer {
public:
    virtual ~CallReplayer() = default;
    /// The identifiers of the objects that the call's arguments name. Fails on a call of no recorded function.
    virtual std::set<std::string> namedObjects(const property_t::List& call) const = 0;
    /// What the call sets wholly, so that a later call of the same setting leaves nothing of it; empty for a call that
    /// adds to what earlier calls set, and for one that cannot be read.
    virtual std::string_view setting(const property_t::List& call) const = 0;
    virtual void replay(const boost::shared_ptr<Object>& object, const property_t::List& call) const = 0;
};

void installCallReplayer(const CallReplayer& replayer);

/// What one setting of an object names: the repository keeps such a record for each setting of a stored object that
/// names others, replaces it whenever the setting is made again, and makes the setting again whenever one of the named
/// objects is replaced.
struct Tie {
    std::string setting;            ///< A user property, or what a recorded call sets (its function, if it adds).
    std::vector<std::string> names; ///< Identifiers without their suffixes.

    bool operator==(const Tie&) const = default;
};
using Ties = std::vector<Tie>;

/// The user properties in which classes record by identifier what an object is set with, such as an engine or
/// pricers, so that a load can say what a file's object names before it builds it. A class declares each of its own
/// once, before any load; with `setting`, what a recorded call sets wholly that the property records as well, as
/// files of older books record by their identifiers the pricers that a leg records now as the call of their setter.
void declareNamingProperty(std::string name, std::string setting = {});
const std::vector<std::string>& namingProperties();

/// A call that a value object records: the function's name, and the objects that its arguments name.
struct RecordedCall {
    std::string function;
    std::set<std::string> named;
};

/// The calls that a value object records, in order. Fails on a record that cannot be read, and on a call of no
/// recorded function or with other arguments than the function's.
std::vector<RecordedCall> recordedCalls(const ValueObject& valueObject);

/// Drops from what a value object records the calls that a later call of the same setting overrides, as recording a
/// call does: such a call is never made again, and the objects that it names may be gone.
void dropOverriddenCalls(ValueObject& valueObject);

/// Base of everything that the repository stores. Its value object is attached as soon as it has been constructed.
///
/// Besides what a class records itself, an object records the member calls that change it (see `recordCall`) as
/// the user property "UserCalls", and makes them again after a load and a rebuild, in the order in which they were
/// made: at once those that name no other object, the others as soon as those are stored. Each call is made on its
/// own: one that fails keeps none of the others from being made.
///
/// An object follows the objects that its settings name, as the cell of a setter follows the cells that it names,
/// whoever made them: whenever one of them is replaced, the repository makes the settings again (see `Repository`).
class Object : public boost::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void attach(boost::shared_ptr<ValueObject> properties) { properties_ = std::move(properties); }
    const boost::shared_ptr<ValueObject>& properties() const { return properties_; }
    bool permanent() const { return properties_->permanent(); }

    /// Applies again what the class records of this kind. Throws when that is malformed or no longer stored.
    virtual void restore(Setting) {}
    /// Fails where what the class records of its settings breaks a rule that their setter applies to its arguments,
    /// so that a load refuses the object by name before it stores it, as it refuses an argument of its constructor.
    virtual void checkRecordedSettings() const {}

    /// Lets go, on this very object, of what the class records of `References` has set, as an object built afresh
    /// whose setting failed would have none of it, and keeps the record, so that `restore` can set it again. False
    /// where the class cannot, or where its rebuild does as well, whose object is then rebuilt instead.
    virtual bool releaseReferences() { return false; }

    /// Takes what users set on `replaced`, an object of the same class that this one replaces under its identifier (a
    /// rebuild, or a store from a cell over one that another cell or a load stored), to be applied again by `reapply`:
    /// its user properties, where this one has none of the same name, but not recorded calls that add up.
    virtual void inherit(const Object& replaced);
    /// Takes, of what users set on `replaced`, an object of the same class that a load replaces with this one, the
    /// settings that name other objects and that this one does not make itself, by a record of the same name or by
    /// one that records the same setting (see `declareNamingProperty`): a file saved before they were made brings
    /// none, and no cell that made them is calculated again after a load.
    void inheritReferences(const Object& replaced);

    /// Applies again all that the value object records of this kind: what the class records, then the recorded
    /// calls: under `Flags` those not yet made that come before any that names an object, under `References` all
    /// that are left. Each is applied on its own; once all have been, fails if any failed.
    void reapply(Setting setting);

    /// As `reapply`, but a failure is only logged as a warning.
    void restoreIfPossible(Setting setting);
    /// Runs `restoring`, and only logs a failure of it as a warning.
    void restoreIfPossible(const std::function<void()>& restoring);

    /// What `replayCalls` leaves.
    struct Replay {
        std::string waitingFor;            ///< What the next call names and is not stored; empty when none is left.
        std::vector<std::string> failures; ///< Why calls failed, one message for each.

        /// The failures in one text; empty when there are none.
        std::string failure() const;
    };

    /// Makes, in order and each on its own, the recorded calls not yet made on this object, up to the first that
    /// names an object for which `stored` is false. A call that fails is not made again.
    Replay replayCalls(const std::function<bool(const std::string&)>& stored);

    /// Records a member call that has just been made on this object: the function's name and its stored arguments.
    /// It replaces the earlier calls of the same setting.
    void recordCall(property_t::List call);

    /// What its settings name, one record for each setting that names an object: of its recorded calls, and of what
    /// the class records of `References`. Calls that cannot be read name nothing.
    virtual Ties ties() const;

    /// Makes again, on this very object, what the class records of `References` and then every recorded call, with
    /// the objects stored now. Throws when that fails.
    void remakeSettings();

    bool hasRecordedCalls() const;
    /// Whether a recorded call adds to what it made before, so that the calls can be made again only on a new object.
    bool accumulatesCalls() const;

    /// The value object as a save writes it, once the attached one is brought up to date with what it records of a
    /// state that lives outside the object, such as fixings: the attached one, unless the class keeps a setting in a
    /// field of its constructor's while the object stands, which a file holds apart, as a load takes it.
    virtual boost::shared_ptr<ValueObject> savedProperties() { return properties_; }

    void dump(std::ostream& out) const;

    /// Has `action` run when this object is destroyed. A failure of it is ignored.
    void whenDestroyed(std::function<void()> action) { lastActions_.push_back(std::move(action)); }

protected:
    /// For the setters of what the class records of `References`: the setting now names `names`, and the object
    /// follows them in place of what the setting named before.
    void settingsChanged(std::string_view setting, std::span<const std::string> names) const;

private:
    boost::shared_ptr<ValueObject> properties_;
    std::vector<std::function<void()>> lastActions_;
    /// Of the recorded calls, how many from the first have been made on this very object; all while one is made.
    std::size_t callsMade_ = 0;
};

/// "class ZantorAddin::SimpleQuote": the most derived class.
std::string typeNameOf(const Object& object);

[[noreturn]] void failLibraryCast(const std::string& held, const std::string& wanted);

/// A stored object that wraps an object of the analytics library, held by its base class `T`.
template <class T>
class LibraryObject : public Object {
public:
    /// The library class that this class stands for; see `Holding`.
    using Library = T;

    LibraryObject() = default;
    explicit LibraryObject(boost::shared_ptr<T> libraryObject) : libraryObject_(std::move(libraryObject)) {}

    void setLibraryObject(boost::shared_ptr<T> libraryObject) { libraryObject_ = std::move(libraryObject); }
    const boost::shared_ptr<T>& library() const { return libraryObject_; }

    /// The held object as a `Derived`; fails when it is none.
    template <class Derived>
    boost::shared_ptr<Derived> getLibraryObject() const {
        boost::shared_ptr<Derived> result;
        if constexpr (std::is_same_v<Derived, T>)
            result = libraryObject_;
        else
            result = boost::dynamic_pointer_cast<Derived>(libraryObject_);
        if (!result)
            failLibraryCast(typeName<T>(), typeName<Derived>());
        return result;
    }

private:
    boost::shared_ptr<T> libraryObject_;
};

/// Derives from `Base` a class whose library object is an `L`. `L` may be incomplete until `library` is called.
template <class L, class Base = LibraryObject<L>>
class Holding : public Base {
public:
    using Library = L;
    using Base::Base;

    boost::shared_ptr<L> library() const { return this->template getLibraryObject<L>(); }
};

} // namespace Ravlin
