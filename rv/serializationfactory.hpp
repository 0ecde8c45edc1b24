#pragma once

#include "rv/loadpolicy.hpp"
#include "rv/object.hpp"
#include "rv/objectfile.hpp"
#include "rv/singleton.hpp"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ravlin {

/// Saves objects as their value objects, and builds objects from value objects.
///
/// Objects are saved in the order given. A load reads every object first, then builds each after those of the load
/// that it is built on, and otherwise in the order of the files. Before it stores anything, it checks that every
/// object has an identifier and that what each is built on, or its settings name, is in the load or in the
/// repository.
///
/// As soon as it has stored an object, a load restores the object's flags and fixings, links the handles that wait
/// for it, and makes the recorded calls that no longer wait for an object (see `Object`). A handle is better linked
/// before others read through it, and an object is better built after those that its recorded calls name, so that
/// objects built on it find it as it was. Once all are stored, it links the handles left, restores engines and
/// pricers, and makes the calls left; the first failure among these fails the load, after all else is done, so that
/// a book that loads has lost no setting. An engine or pricer that neither the load nor the repository holds fails
/// the load of a class that is loaded strictly, naming all that are missing.
///
/// A load that fails puts back every object that it replaced, with the settings that follow them, and the fixings
/// that it added; the objects that it stored under identifiers that held none stay. A failure of an object names its
/// item, counted from 0, and its file.
class SerializationFactory : public Singleton<SerializationFactory> {
public:
    using Objects = std::vector<boost::shared_ptr<Object>>;

    /// `classNames` holds the name of each class number, or an empty text. `classes` are those that can be built;
    /// their value-object classes must outlive the factory.
    SerializationFactory(std::span<const std::string_view> classNames, std::span<const LoadableClass> classes);
    virtual ~SerializationFactory() = default;

    /// Builds a new object that shares this value object.
    boost::shared_ptr<Object> recreateObject(const boost::shared_ptr<ValueObject>& valueObject) const;
    /// For a rebuild: as `recreateObject`, but a handle whose link was set after its cell built it is built on what
    /// that cell named, and one that a load made unlinked is built unlinked again; each takes its link again
    /// with its other settings.
    boost::shared_ptr<Object> rebuildObject(const boost::shared_ptr<ValueObject>& valueObject) const;

    /// Builds the object of a value object that was read from a file, and stores and returns it. The precedents are
    /// those that the value object records. A handle is built on `builtOn`, its own link, where that is given, as its
    /// cell builds it, and stands on it even where it cannot be built on it yet; else unlinked. Either way its value
    /// object still names the target that its file names.
    boost::shared_ptr<Object> restoreObject(const boost::shared_ptr<ValueObject>& valueObject, bool overwrite,
                                            const std::string& builtOn = {}) const;

    /// How a load treats the objects of the class of this name; the default for a class that cannot be built.
    const LoadPolicy& loadPolicy(std::string_view className) const;

    /// Returns the number of distinct objects. Whatever fails, an existing file stays as it was.
    std::size_t saveObject(const Objects& objects, const std::string& path, bool overwrite) const;
    std::string saveObjectString(const Objects& objects) const;

    /// Whether `directory` names a folder that stands, as a load reads the name.
    static bool isFolderToLoad(const std::string& directory);
    /// Loads the files whose names the regular expression matches whole, in any case, as one: taken in the order of
    /// their paths, an object may be built on one in a later file.
    std::vector<std::string> loadObject(const std::string& directory, const std::string& pattern, bool recurse,
                                        bool overwrite) const;
    std::vector<std::string> loadObjectString(const std::string& xml, bool overwrite) const;

private:
    /// The value objects of one file or text, and what a failure of one of them is prefixed with.
    struct Batch {
        std::string context;
        ValueObjects list;
        std::vector<HeldWithQuestionMark> heldWithQuestionMark;
    };

    Batch read(std::string context, std::string xml, TextsIn texts) const;
    std::vector<std::string> load(const std::vector<Batch>& batches, bool overwrite) const;
    /// Builds a handle from a copy of its value object that names `link` in `linkField`, and gives it the original.
    boost::shared_ptr<Object> recreateLinkedTo(const boost::shared_ptr<ValueObject>& valueObject, const char* linkField,
                                               const std::string& link) const;

    std::map<std::string, const ValueObjectClass*, std::less<>> classesByName_;
    std::map<std::string, LoadPolicy, std::less<>> policies_; ///< Of the few classes that do not load by default.
    std::vector<const ValueObjectClass*> classesByNumber_;
};

} // namespace Ravlin
