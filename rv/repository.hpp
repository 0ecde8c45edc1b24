#pragma once

#include "rv/object.hpp"
#include "rv/singleton.hpp"
#include "rv/text.hpp"

#include <boost/container/small_vector.hpp>
#include <boost/shared_ptr.hpp>

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ravlin {

class ObjectWrapper;

/// Who asks for an object to be built or stored.
enum class Origin {
    Cell,       ///< A constructor function.
    ValueObject ///< A load or a rebuild.
};

/// The store of objects by identifier. Identifiers are compared without regard to case, and every look-up drops an
/// update suffix.
///
/// Storing an object marks dirty all that were built from an earlier object of that identifier, directly or not. A
/// dirty object is rebuilt from its value object when it is next retrieved.
class Repository : public Singleton<Repository> {
public:
    Repository();
    virtual ~Repository();

    /// Returns the identifier to show. On failure no object has changed.
    virtual std::string storeObject(const std::string& id, boost::shared_ptr<Object> object, bool overwrite,
                                    Origin origin);

    boost::shared_ptr<Object> retrieveObject(std::string_view id);

    /// Fails unless the object is a `T`.
    template <class T>
    boost::shared_ptr<T> retrieveObject(std::string_view id) {
        const boost::shared_ptr<Object> object = retrieveObject(id);
        boost::shared_ptr<T> result = boost::dynamic_pointer_cast<T>(object);
        if (!result)
            failCast(id, typeName<T>(), *object);
        return result;
    }

    void deleteObject(std::string_view id);
    void deleteAllObjects(bool deletePermanent);

    std::size_t objectCount() const { return objectCount_; }
    bool objectExists(std::string_view id) const { return find(id) != nullptr; }

    /// The identifiers that the regular expression matches whole, in any case; all when it is empty. Sorted.
    std::vector<std::string> listObjectIDs(const std::string& pattern = {}) const;

    /// What the object was built from; for a group, those of its members that exist.
    std::vector<std::string> precedentIDs(std::string_view id) const;

    /// For questions about a stored object that do not need it rebuilt.
    const ObjectWrapper& inspect(std::string_view id) const;

    void logObject(std::string_view id, std::ostream& out) const;
    virtual void logAllObjects(std::ostream& out) const;

protected:
    /// Null when nothing is stored under `id`.
    ObjectWrapper* find(std::string_view id) const;
    ObjectWrapper& getObjectWrapper(std::string_view id) const;

    /// Stores or replaces, unless a precedent is missing.
    ObjectWrapper& put(const std::string& id, boost::shared_ptr<Object> object);

    /// Those that hold an object, in no particular order.
    std::vector<const ObjectWrapper*> storedWrappers() const;

private:
    struct Tables;

    [[noreturn]] static void failCast(std::string_view id, const std::string& wanted, const Object& found);

    /// Rebuilds one object whose precedents are clean, for the retrieval of `wanted`.
    void recreate(ObjectWrapper& wrapper, const ObjectWrapper& wanted);
    /// Drops the wrappers among `candidates` that hold no object and have no dependants, and so on downwards.
    void discardUnused(boost::container::small_vector<ObjectWrapper*, 4> candidates);

    std::unique_ptr<Tables> tables_;
    std::size_t objectCount_ = 0;
};

} // namespace Ravlin
