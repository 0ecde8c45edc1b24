#pragma once

#include "rv/object.hpp"
#include "rv/objectfile.hpp"
#include "rv/singleton.hpp"

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Ravlin {

/// An object that a setting of another names, and how, as a failure says it: "object 'h' is linked to 'c'".
struct Mention {
    std::string how; ///< "is linked to"
    std::string id;
};

/// What a load must store before it builds an object.
struct Prerequisites {
    std::set<std::string> required;  ///< It is built on these: each must be in the load or in the repository.
    std::set<std::string> preferred; ///< It, and all built on it, are better built after these, where no cycle forms.
    std::vector<Mention> mentioned;  ///< Its settings name these: each must be in the load or in the repository.
};

/// Brings the value objects of one load to life, each after its prerequisites. This one only builds and stores them.
class Processor {
public:
    virtual ~Processor() = default;

    /// Its precedents, by default.
    virtual Prerequisites prerequisites(ValueObject& valueObject) const;

    /// Returns the object's identifier.
    virtual std::string process(const boost::shared_ptr<ValueObject>& valueObject, bool overwrite);

    /// Runs once after the last object, unless the load has failed.
    virtual void postProcess() {}
};

/// Saves objects as their value objects, and builds objects from value objects.
///
/// Objects are saved in the order given. A load reads every object first, then builds each after those of the load
/// that it is built on, and otherwise in the order of the files. Before it stores anything, it checks that every
/// object has an identifier and that what each is built on, or its settings name, is in the load or in the
/// repository. A load that fails later keeps what it has stored so far.
class SerializationFactory : public Singleton<SerializationFactory> {
public:
    using Objects = std::vector<boost::shared_ptr<Object>>;

    /// `classNames` holds the name of each class number, or an empty text. `classes` are those that can be built;
    /// they must outlive the factory.
    SerializationFactory(std::span<const std::string_view> classNames,
                         std::span<const ValueObjectClass* const> classes);
    virtual ~SerializationFactory() = default;

    /// Builds a new object that shares this value object.
    boost::shared_ptr<Object> recreateObject(const boost::shared_ptr<ValueObject>& valueObject) const;

    /// Builds the object of a value object that was read from a file, stores it and returns its identifier.
    std::string restoreObject(const boost::shared_ptr<ValueObject>& valueObject, bool overwrite) const;

    /// Returns the number of distinct objects. Whatever fails, an existing file stays as it was.
    std::size_t saveObject(const Objects& objects, const std::string& path, bool overwrite) const;
    std::string saveObjectString(const Objects& objects) const;

    /// Loads the files whose names the regular expression matches whole, in any case, as one: taken in the order of
    /// their paths, an object may be built on one in a later file.
    std::vector<std::string> loadObject(const std::string& directory, const std::string& pattern, bool recurse,
                                        bool overwrite) const;
    std::vector<std::string> loadObjectString(const std::string& xml, bool overwrite) const;

protected:
    virtual std::unique_ptr<Processor> makeProcessor() const;

private:
    /// The value objects of one file or text, and what a failure of one of them is prefixed with.
    struct Batch {
        std::string context;
        ValueObjects list;
    };

    Batch read(std::string context, const std::string& xml) const;
    std::vector<std::string> load(const std::vector<Batch>& batches, bool overwrite) const;

    std::map<std::string, const ValueObjectClass*, std::less<>> classesByName_;
    std::vector<const ValueObjectClass*> classesByNumber_;
};

} // namespace Ravlin
