#include "rv/serializationfactory.hpp"

#include "rv/loadorder.hpp"
#include "rv/paths.hpp"
#include "rv/repository.hpp"

#include <boost/regex.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace Ravlin {

namespace fs = std::filesystem;

namespace {

/// The objects to write: each identifier once, at its first place.
SerializationFactory::Objects distinctObjects(const SerializationFactory::Objects& objects) {
    if (objects.empty())
        fail("Object list is empty");
    SerializationFactory::Objects distinct;
    std::set<std::string> seen;
    for (const auto& object : objects)
        if (seen.insert(object->properties()->storedId()).second)
            distinct.push_back(object);
    return distinct;
}

/// Their value objects, each brought up to date.
ValueObjects upToDateValueObjects(const SerializationFactory::Objects& objects) {
    ValueObjects list;
    for (const auto& object : objects) {
        object->recordBeforeSaving();
        list.push_back(object->properties());
    }
    return list;
}

/// Writes a new file beside `path` and renames it, so that `path` holds either its old or the whole new content.
void replaceFile(const std::string& path, const std::string& content) {
    const fs::path target = pathFromText(path);
    // Named after the target, so that two users who save other files into one shared folder cannot meet.
    fs::path temporary;
    for (int attempt = 0; temporary.empty() || fs::exists(temporary); ++attempt)
        temporary = fs::path(target) += "~" + std::to_string(attempt) + ".tmp";

    std::ofstream out(temporary, std::ios::binary);
    out << content;
    out.close();
    std::error_code error;
    if (out)
        fs::rename(temporary, target, error);
    if (!out || error) {
        fs::remove(temporary, error);
        fail(fs::exists(target, error) ? "Overwrite=TRUE but overwrite failed for existing file: "
                                       : "Unable to write file: ",
             path);
    }
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("the file cannot be opened");
    std::ostringstream content;
    content << in.rdbuf();
    return std::move(content).str();
}

std::vector<fs::path> matchingFiles(const fs::path& directory, const std::string& pattern, bool recurse) {
    const boost::regex expression(pattern, boost::regex::perl | boost::regex::icase);
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator entry(directory), end; entry != end; ++entry) {
        if (!recurse)
            entry.disable_recursion_pending();
        if (boost::regex_match(textFromPath(entry->path().filename()), expression) && entry->is_regular_file())
            files.push_back(entry->path());
    }
    // The order in which Windows lists them, on any file system: objects that do not depend on each other load in it.
    std::ranges::sort(files, [](const fs::path& left, const fs::path& right) {
        return std::ranges::lexicographical_compare(left, right, CaseInsensitiveLess(), textFromPath, textFromPath);
    });
    return files;
}

/// Where each identifier stands in a load.
class Occurrences {
public:
    explicit Occurrences(const std::vector<std::string>& ids) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            positions_[ids[i]].push_back(i);
    }

    bool contains(std::string_view id) const { return positions_.contains(stripIdSuffix(id)); }

    /// The occurrence that the item at `position` waits for: the last one before it, else the first one after it, so
    /// that an order that works is kept. None when the identifier is the item's own or is not in the load.
    std::optional<std::size_t> followedBy(std::string_view id, std::size_t position) const {
        const auto found = positions_.find(stripIdSuffix(id));
        if (found == positions_.end())
            return std::nullopt;
        const std::vector<std::size_t>& at = found->second;
        const auto after = std::ranges::upper_bound(at, position);
        if (after != at.begin() && *std::prev(after) < position)
            return *std::prev(after);
        if (after != at.end())
            return *after;
        return std::nullopt;
    }

private:
    std::map<std::string, std::vector<std::size_t>, CaseInsensitiveLess> positions_;
};

Edges edgesOf(const std::vector<Prerequisites>& prerequisites, const Occurrences& occurrences,
              std::set<std::string> Prerequisites::*kind) {
    Edges before(prerequisites.size());
    for (std::size_t item = 0; item < prerequisites.size(); ++item)
        for (const std::string& id : prerequisites[item].*kind)
            if (const auto earlier = occurrences.followedBy(id, item))
                before[item].push_back(*earlier);
    return before;
}

} // namespace

Prerequisites Processor::prerequisites(ValueObject& valueObject) const {
    valueObject.recordPrecedents();
    const std::span<const std::string> ids = valueObject.precedentIDs();
    Prerequisites prerequisites;
    prerequisites.required.insert(ids.begin(), ids.end());
    return prerequisites;
}

std::string Processor::process(const boost::shared_ptr<ValueObject>& valueObject, bool overwrite) {
    return SerializationFactory::instance().restoreObject(valueObject, overwrite);
}

SerializationFactory::SerializationFactory(std::span<const std::string_view> classNames,
                                           std::span<const ValueObjectClass* const> classes) {
    for (const ValueObjectClass* objectClass : classes)
        classesByName_[objectClass->name] = objectClass;
    for (const std::string_view name : classNames) {
        const auto found = classesByName_.find(name);
        classesByNumber_.push_back(found == classesByName_.end() ? nullptr : found->second);
    }
}

boost::shared_ptr<Object>
SerializationFactory::recreateObject(const boost::shared_ptr<ValueObject>& valueObject) const {
    const auto found = classesByName_.find(valueObject->className());
    if (found == classesByName_.end())
        fail("No creator for class ", valueObject->className());
    return found->second->creator(valueObject);
}

std::string SerializationFactory::restoreObject(const boost::shared_ptr<ValueObject>& valueObject,
                                                bool overwrite) const {
    const boost::shared_ptr<Object> object = recreateObject(valueObject);
    valueObject->recordPrecedents();
    const std::string id = valueObject->storedId();
    Repository::instance().storeObject(id, object, overwrite, Origin::ValueObject);
    return id;
}

std::size_t SerializationFactory::saveObject(const Objects& objects, const std::string& path, bool overwrite) const {
    // The file is judged before the objects are brought up to date, so that a refused save changes none of them.
    const Objects distinct = distinctObjects(objects);
    const fs::path target = pathFromText(path);
    if (target.has_parent_path() && !fs::exists(target.parent_path()))
        fail("Invalid parent path : ", path);
    if (!overwrite && fs::exists(target))
        fail("Overwrite=FALSE and the specified output file exists: ", path);
    replaceFile(path, writeObjectList(upToDateValueObjects(distinct), classesByNumber_));
    return distinct.size();
}

std::string SerializationFactory::saveObjectString(const Objects& objects) const {
    return writeObjectList(upToDateValueObjects(distinctObjects(objects)), classesByNumber_);
}

std::vector<std::string> SerializationFactory::loadObject(const std::string& directory, const std::string& pattern,
                                                          bool recurse, bool overwrite) const {
    if (!fs::is_directory(pathFromText(directory)))
        fail("The specified directory is not valid : ", directory);
    const std::vector<fs::path> files = matchingFiles(pathFromText(directory), pattern, recurse);
    if (files.empty())
        fail("Found no files matching pattern '", pattern, "' in directory '", directory,
             "' with recursion = ", recurse ? "true" : "false");

    std::vector<Batch> batches;
    for (const fs::path& file : files) {
        std::string context = "Error deserializing file " + textFromPath(file) + ": ";
        try {
            batches.push_back(read(context, readFile(file)));
        } catch (const std::exception& e) {
            fail(context, e.what());
        }
    }
    return load(batches, overwrite);
}

std::vector<std::string> SerializationFactory::loadObjectString(const std::string& xml, bool overwrite) const {
    try {
        return load({read({}, xml)}, overwrite);
    } catch (const std::exception& e) {
        fail("Error deserializing xml : ", e.what());
    }
}

std::unique_ptr<Processor> SerializationFactory::makeProcessor() const {
    return std::make_unique<Processor>();
}

SerializationFactory::Batch SerializationFactory::read(std::string context, const std::string& xml) const {
    Batch batch{std::move(context), readObjectList(xml, classesByNumber_)};
    if (batch.list.empty())
        fail("Object list is empty");
    return batch;
}

std::vector<std::string> SerializationFactory::load(const std::vector<Batch>& batches, bool overwrite) const {
    struct Item {
        const Batch* batch;
        std::size_t position;
    };
    std::vector<Item> items;
    for (const Batch& batch : batches)
        for (std::size_t position = 0; position < batch.list.size(); ++position)
            items.push_back({&batch, position});
    const auto valueObject = [&](std::size_t item) -> ValueObject& {
        return *items[item].batch->list[items[item].position];
    };
    const auto failItem = [&](std::size_t item, const std::string& message) {
        fail(items[item].batch->context, "Error processing item ", items[item].position, ": ", message);
    };

    const std::unique_ptr<Processor> processor = makeProcessor();
    std::vector<std::string> ids;
    std::vector<Prerequisites> prerequisites;
    for (std::size_t item = 0; item < items.size(); ++item) {
        try {
            ids.push_back(valueObject(item).storedId());
            if (ids.back().empty())
                fail("an object of class ", valueObject(item).className(), " has an empty ObjectId");
            prerequisites.push_back(processor->prerequisites(valueObject(item)));
        } catch (const std::exception& e) {
            failItem(item, e.what());
        }
    }

    // Nothing is stored unless every object can be placed.
    const Occurrences occurrences(ids);
    const auto requireStored = [&](std::size_t item, const std::string& how, const std::string& id) {
        if (!occurrences.contains(id) && !Repository::instance().objectExists(id))
            failItem(item, "object '" + ids[item] + "' " + how + " '" + id +
                               "', which is neither in the load nor in the repository");
    };
    for (std::size_t item = 0; item < items.size(); ++item) {
        for (const std::string& id : prerequisites[item].required)
            requireStored(item, "is built on", id);
        for (const auto& [how, id] : prerequisites[item].mentioned)
            requireStored(item, how, id);
    }
    const Edges required = edgesOf(prerequisites, occurrences, &Prerequisites::required);
    if (const std::vector<std::size_t> cycle = cycleIn(required); !cycle.empty())
        failItem(cycle.front(), builtOnText(cycle, ids));
    // A preference that would close a cycle, such as a handle's for a target built on it, is passed over.
    const std::vector<std::size_t> order =
        loadOrder(required, edgesOf(prerequisites, occurrences, &Prerequisites::preferred));

    // The settings that name an object of the load follow what the whole load leaves.
    const Repository::Deferral deferral;
    for (const std::size_t item : order) {
        try {
            ids[item] = processor->process(items[item].batch->list[items[item].position], overwrite);
        } catch (const std::exception& e) {
            failItem(item, e.what());
        }
    }
    processor->postProcess();
    return ids;
}

} // namespace Ravlin
