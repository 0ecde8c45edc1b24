#include "rv/serializationfactory.hpp"

#include "rv/paths.hpp"
#include "rv/repository.hpp"

#include <boost/regex.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <queue>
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

/// For each item of a load, by position, those that must be built before it.
using Edges = std::vector<std::vector<std::size_t>>;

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

/// For each item, the strongly connected component that it lies in, as the index of one of its members.
std::vector<std::size_t> componentsOf(const Edges& before) {
    const std::size_t count = before.size();
    Edges after(count);
    for (std::size_t item = 0; item < count; ++item)
        for (const std::size_t earlier : before[item])
            after[earlier].push_back(item);

    // Each item once all those that it waits for, directly or not, are finished, unless they wait for it.
    std::vector<std::size_t> finished;
    std::vector<bool> seen(count);
    for (std::size_t start = 0; start < count; ++start) {
        if (seen[start])
            continue;
        seen[start] = true;
        std::vector<std::pair<std::size_t, std::size_t>> path{{start, 0}};
        while (!path.empty()) {
            auto& [item, next] = path.back();
            if (next == before[item].size()) {
                finished.push_back(item);
                path.pop_back();
            } else if (const std::size_t earlier = before[item][next++]; !seen[earlier]) {
                seen[earlier] = true;
                path.emplace_back(earlier, 0);
            }
        }
    }
    // The latest finished, with all those that wait for it and are not yet taken, make one component.
    std::vector<std::size_t> component(count, count);
    for (auto root = finished.rbegin(); root != finished.rend(); ++root) {
        if (component[*root] != count)
            continue;
        component[*root] = *root;
        std::vector<std::size_t> pending{*root};
        while (!pending.empty()) {
            const std::size_t item = pending.back();
            pending.pop_back();
            for (const std::size_t later : after[item])
                if (component[later] == count) {
                    component[later] = *root;
                    pending.push_back(later);
                }
        }
    }
    return component;
}

/// What orders a load: every required edge, and each preference that closes no cycle. An item prefers what those that
/// it is built on prefer, for its constructor may read through them.
Edges orderEdges(const Edges& required, Edges preferred, const std::vector<std::size_t>& requiredOrder) {
    for (const std::size_t item : requiredOrder) {
        for (const std::size_t earlier : required[item])
            preferred[item].insert(preferred[item].end(), preferred[earlier].begin(), preferred[earlier].end());
        std::ranges::sort(preferred[item]);
        preferred[item].erase(std::unique(preferred[item].begin(), preferred[item].end()), preferred[item].end());
    }
    Edges all = required;
    for (std::size_t item = 0; item < all.size(); ++item)
        all[item].insert(all[item].end(), preferred[item].begin(), preferred[item].end());
    const std::vector<std::size_t> component = componentsOf(all);
    Edges before = required;
    for (std::size_t item = 0; item < before.size(); ++item)
        for (const std::size_t earlier : preferred[item])
            if (component[earlier] != component[item])
                before[item].push_back(earlier);
    return before;
}

/// Each item once its own have been placed, the earliest first. Items on a cycle, or built on one, are left out.
std::vector<std::size_t> topologicalOrder(const Edges& before) {
    std::vector<std::size_t> waiting(before.size());
    Edges after(before.size());
    for (std::size_t item = 0; item < before.size(); ++item) {
        waiting[item] = before[item].size();
        for (const std::size_t earlier : before[item])
            after[earlier].push_back(item);
    }
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t item = 0; item < before.size(); ++item)
        if (waiting[item] == 0)
            ready.push(item);
    std::vector<std::size_t> order;
    while (!ready.empty()) {
        order.push_back(ready.top());
        ready.pop();
        for (const std::size_t later : after[order.back()])
            if (--waiting[later] == 0)
                ready.push(later);
    }
    return order;
}

/// A cycle among the items that `order` left out, from the earliest of them: each is built on the next.
std::vector<std::size_t> cycleAmong(const Edges& before, const std::vector<std::size_t>& order) {
    std::vector<bool> placed(before.size());
    for (const std::size_t item : order)
        placed[item] = true;
    // Every item left out waits for another that is left out.
    std::vector<std::size_t> path{static_cast<std::size_t>(std::ranges::find(placed, false) - placed.begin())};
    std::vector<std::size_t> stepOf(before.size(), before.size());
    while (stepOf[path.back()] == before.size()) {
        stepOf[path.back()] = path.size() - 1;
        path.push_back(*std::ranges::find_if(before[path.back()], [&](std::size_t item) { return !placed[item]; }));
    }
    return {path.begin() + stepOf[path.back()], path.end()};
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
    std::vector<std::size_t> order = topologicalOrder(required);
    if (order.size() < items.size()) {
        const std::vector<std::size_t> cycle = cycleAmong(required, order);
        std::string message = "object '" + ids[cycle.front()] + "' is built on '" + ids[cycle[1]] + "'";
        for (std::size_t step = 1; step + 1 < cycle.size(); ++step)
            message += ", which is built on '" + ids[cycle[step + 1]] + "'";
        failItem(cycle.front(), message);
    }
    // Without a preference that closes a cycle, such as a handle's for a target built on it, no cycle remains.
    order =
        topologicalOrder(orderEdges(required, edgesOf(prerequisites, occurrences, &Prerequisites::preferred), order));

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
