#pragma once

#include "rv/typename.hpp"
#include "rv/valueobject.hpp"

#include <boost/shared_ptr.hpp>

#include <iosfwd>
#include <type_traits>

namespace Ravlin {

/// What users set on an object after building it. Value objects record these as user properties.
enum class Setting {
    Flags,     ///< Self-contained state, such as extrapolation. Restored as soon as the object is built.
    Fixings,   ///< Restored by a load only: they live in a process-wide store, where they may be newer.
    References ///< Other objects, such as engines and pricers. Restored once a load or a rebuild is complete.
};

/// Base of everything that the repository stores. Its value object is attached as soon as it has been constructed.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void attach(boost::shared_ptr<ValueObject> properties) { properties_ = std::move(properties); }
    const boost::shared_ptr<ValueObject>& properties() const { return properties_; }
    bool permanent() const { return properties_->permanent(); }

    /// Applies again what the value object records of this kind. Throws when that is malformed or no longer stored.
    virtual void restore(Setting) {}

    /// As `restore`, but a failure is only logged as a warning.
    void restoreIfPossible(Setting setting);

    void dump(std::ostream& out) const;

    /// Has `action` run when this object is destroyed. A failure of it is ignored.
    void whenDestroyed(std::function<void()> action) { lastActions_.push_back(std::move(action)); }

private:
    boost::shared_ptr<ValueObject> properties_;
    std::vector<std::function<void()>> lastActions_;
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
