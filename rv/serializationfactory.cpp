#include "rv/serializationfactory.hpp"

#include "rv/codepage.hpp"
#include "rv/loadorder.hpp"
#include "rv/objectwrapper.hpp"
#include "rv/repository.hpp"
#include "rv/safesave/newfile.hpp"

#include <boost/regex.hpp>
#include <boost/unordered/unordered_flat_map.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <system_error>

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
    for (const auto& object : objects)
        list.push_back(object->savedProperties());
    return list;
}

/// What a cell shows of a message after the name of the function that failed.
constexpr std::size_t shownInACell = 240;

/// Fails with `what`, the file and the reason, which comes first where the path would leave it no room in a cell.
[[noreturn]] void failOnFile(const std::string& what, const std::string& path, const std::string& reason) {
    if (what.size() + path.size() + reason.size() + 4 <= shownInACell)
        fail(what, ": ", path, ": ", reason);
    fail(what, " (", reason, "): ", path);
}

/// Writes a new file beside `path` and gives it that name, so that `path` holds either its old or the whole new
/// content, on disk before the save succeeds. Without `overwrite` the move refuses to replace, so that of two saves to
/// one new name only one succeeds. What stands at `path` is replaced, a link itself and never the file it leads to. A
/// file replaced keeps who may read it and its other attributes; where one of them cannot be given to a new file, the
/// save is refused and the file left as it was, since written where it stands it would be lost to a failure midway.
/// A failure leaves no new file and gives the system's reason: a full disk, a folder that the user may not write into.
/// Nor is a file replaced that the user may not write where it stands, as one that they may only read.
/// A save that succeeds removes the files that saves killed midway left in the folder, and none that a save still
/// writes.
void replaceFile(const std::string& path, const fs::path& target, const std::string& content, bool overwrite) {
    std::optional<NewFile> file;
    try {
        file.emplace(target.parent_path(), content, overwrite ? &target : nullptr);
    } catch (const AttributeRefused& e) {
        failOnFile("Unable to write file", path,
                   "its attribute '" + e.attribute() + "' cannot be given to a new file (" + e.code().message() +
                       "), and the file is left as it was");
    } catch (const std::system_error& e) {
        failOnFile("Unable to write file", path, e.code().message());
    }
    // Who may only read a book may not replace it either, as they could not write it where it stands.
    if (overwrite)
        if (const std::error_code refused = writeRefused(target))
            failOnFile("Overwrite=TRUE but overwrite failed for existing file", path,
                       "the user may not write it (" + refused.message() + "), and the file is left as it was");
    bool moved = false;
    try {
        moved = file->moveTo(target, overwrite);
    } catch (const std::system_error& e) {
        std::error_code unknown;
        failOnFile(overwrite && fs::exists(fs::symlink_status(target, unknown))
                       ? "Overwrite=TRUE but overwrite failed for existing file"
                       : "Unable to write file",
                   path, e.code().message());
    }
    if (!moved)
        fail("Overwrite=FALSE and the specified output file exists: ", path);
    // What saves killed midway left beside it.
    removeLeftTemporariesNowAndThen(target.parent_path());
}

std::string readFile(const fs::path& path) {
    std::string content;
    switch (readWholeFile(path, content)) {
    case FileRead::notOpened: fail("the file cannot be opened");
    case FileRead::notRead: fail("the file cannot be read");
    case FileRead::whole: break;
    }
    return content;
}

/// The regular expression that matches what `pattern` would match as a file name pattern, where * is any text and ?
/// any character: ".*\\.xml" for "*.xml".
std::string asRegularExpression(const std::string& pattern) {
    std::string expression;
    for (const char c : pattern) {
        if (c == '*')
            expression += ".*";
        else if (c == '?')
            expression += '.';
        else if (std::string_view("\\^$.|+()[]{}").find(c) != std::string_view::npos)
            expression += std::string{'\\', c};
        else
            expression += c;
    }
    return expression;
}

/// The pattern is a regular expression that a whole file name must match, in any case.
FileNamePattern filePattern(const std::string& pattern) {
    try {
        return FileNamePattern(pattern);
    } catch (const boost::regex_error&) {
        fail("the pattern '", pattern,
             "' is no regular expression; files are chosen by one that matches their whole "
             "name: for what '",
             pattern, "' means, give '", asRegularExpression(pattern), "'");
    }
}

/// A book that a load found: the path that reads it, and the one that names it in failures, under the folder as the
/// user gave it.
struct FoundFile {
    fs::path read;
    fs::path shown;
};

/// The books whose names match, and the first entry that matches but is none, such as a folder or a named pipe, by
/// which a load that finds no book says what it found.
struct FoundFiles {
    std::vector<FoundFile> books;
    std::optional<FoundFile> noBook;
    std::string noBookIs; ///< "a named pipe"
};

FoundFiles matchingFiles(const fs::path& directory, const std::string& pattern, bool recurse) {
    const FileNamePattern expression = filePattern(pattern);
    FoundFiles found;
    std::vector<FoundFile>& files = found.books;
    // Each entry by the path that reaches it under the name that the listing gave, shown under the folder as given.
    const fs::path listed = listingPath(directory);
    const auto shown = [&](const fs::path& path) {
        const std::size_t common = listed.native().size();
        return path.native().starts_with(listed.native()) ? fs::path(directory.native() + path.native().substr(common))
                                                          : path;
    };
    // A folder on the way that cannot be read, or a link that leads round in a loop, may hold or be a book: the load
    // is refused naming it, rather than load a part of what was asked.
    const auto unreadable = [&](const fs::path& path, std::error_code failure) {
        fail("Unable to look into ", textFromPath(shown(path)), ": ", failure.message(), "; nothing was loaded");
    };
    std::error_code failure;
    const auto gone = [&] { return !failure || failure == std::errc::no_such_file_or_directory; };
    // The folders being read, depth first: a folder's entries right after its own.
    std::vector<FolderListing> reading;
    const auto enter = [&](const fs::path& folder) {
        reading.emplace_back(folder, failure);
        if (failure)
            unreadable(folder, failure);
    };
    enter(listed);
    ListedEntry entry;
    while (!reading.empty()) {
        if (!reading.back().next(entry, failure)) {
            if (failure)
                unreadable(reading.back().folder(), failure);
            reading.pop_back();
            continue;
        }
        const fs::path& path = entry.path;
        // A save killed midway may have left its file under a name of its own, which no load takes for a book.
        if (expression.matches(path.filename()) && !isTemporaryName(path.filename())) {
            // A link that leads nowhere is no book; one that cannot be followed may lead to one.
            const bool isFile = isListedFile(entry, failure);
            if (!gone())
                unreadable(path, failure);
            if (isFile)
                files.push_back({path, shown(path)});
            else if (!found.noBook) {
                found.noBook = {path, shown(path)};
                found.noBookIs = whatIsListed(entry);
            }
        }
        // Links to folders are not followed, so that none leads round in a loop.
        const bool entering = recurse && isListedFolder(entry, failure);
        if (!gone())
            unreadable(path.parent_path(), failure);
        if (entering)
            enter(path);
    }
    // The order in which Windows lists them, on any file system: objects that do not depend on each other load in it.
    std::ranges::sort(files, [](const FoundFile& left, const FoundFile& right) {
        return std::ranges::lexicographical_compare(left.shown, right.shown, CaseInsensitiveLess(), textFromPath,
                                                    textFromPath);
    });
    return found;
}

/// An object that a setting of another names, and how, as a failure says it: "object 'h' is linked by CurrentLink to
/// 'c'".
struct Mention {
    std::string how; ///< "is linked by CurrentLink to"
    std::string id;
};

/// What a load must store before it builds an object.
struct Prerequisites {
    std::set<std::string> required;  ///< It is built on these: each must be in the load or in the repository.
    std::set<std::string> preferred; ///< It, and all built on it, are better built after these, where no cycle forms.
    /// Of a handle, its own link, which it is built on where that is stored before it: it is placed after the last
    /// occurrence of that link before all that it only prefers, where that closes no cycle, so that it stands on the
    /// link that the load leaves, as its cell's handle does. Also in `preferred`, for a cycle that this closes.
    std::optional<std::string> own;
    std::vector<Mention> mentioned; ///< Its settings name these: each must be in the load or in the repository.
    /// Its engines and pricers: a failure that lists what is missing names those that are missing too.
    std::vector<std::string> settings;
};

/// Where each identifier stands in a load.
class Occurrences {
public:
    explicit Occurrences(const std::vector<std::string>& ids) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            positions_[ids[i]].push_back(i);
    }

    bool contains(std::string_view id) const { return positions_.contains(stripIdSuffix(id)); }

    /// Where the identifier stands, in order; empty when it is not in the load.
    std::span<const std::size_t> of(std::string_view id) const {
        const auto found = positions_.find(stripIdSuffix(id));
        return found == positions_.end() ? std::span<const std::size_t>() : std::span(found->second);
    }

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

    /// The last occurrence of the identifier, unless it is the item at `position`; none when it is not in the load.
    std::optional<std::size_t> last(std::string_view id, std::size_t position) const {
        const std::span<const std::size_t> at = of(id);
        if (at.empty() || at.back() == position)
            return std::nullopt;
        return at.back();
    }

private:
    boost::unordered_flat_map<std::string, std::vector<std::size_t>, CaseInsensitiveHash, CaseInsensitiveEqual>
        positions_;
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

/// Of each handle, its own link's last occurrence in the load.
Edges ownLinkEdges(const std::vector<Prerequisites>& prerequisites, const Occurrences& occurrences) {
    Edges before(prerequisites.size());
    for (std::size_t item = 0; item < prerequisites.size(); ++item)
        if (const std::optional<std::string>& own = prerequisites[item].own)
            if (const auto earlier = occurrences.last(*own, item))
                before[item].push_back(*earlier);
    return before;
}

/// An item built on an object of the repository that the load does not bring, which is built, directly or through other
/// such objects, on one that the load stores, is built after that one, as a book entered afresh builds it: adds that
/// one to what `preferred` puts before the item. A preference, it is passed over where it would close a cycle, as an
/// item may stand on itself through the repository. The repository is walked only where an identifier of the load has
/// a place in it, and each of its objects once.
void preferThroughRepository(const std::vector<Prerequisites>& prerequisites, const std::vector<std::string>& ids,
                             const Occurrences& occurrences, Edges& preferred) {
    const Repository& repository = Repository::instance();
    if (std::ranges::none_of(ids, [&](const std::string& id) { return repository.hasPlace(id); }))
        return;
    // By object of the repository, the items that it stands on; empty while it is walked, so that a cycle ends. An
    // identifier that holds no object stands on none.
    boost::unordered_flat_map<std::string_view, std::vector<std::size_t>, CaseInsensitiveHash, CaseInsensitiveEqual>
        reached;
    struct Step {
        std::string_view id;
        std::vector<std::string_view> below;
        std::size_t next = 0;
        std::vector<std::size_t> items;
    };
    std::vector<Step> path;
    // Depth first, each object's items once those of all below it are known.
    const auto itemsBelow = [&](std::string_view top) -> const std::vector<std::size_t>& {
        if (const auto found = reached.find(top); found != reached.end())
            return found->second;
        reached.emplace(top, std::vector<std::size_t>());
        path.push_back({top, repository.builtOnIDs(top), 0, {}});
        while (!path.empty()) {
            Step& step = path.back();
            if (step.next == step.below.size()) {
                std::ranges::sort(step.items);
                step.items.erase(std::unique(step.items.begin(), step.items.end()), step.items.end());
                const std::vector<std::size_t>& items = reached[step.id] = std::move(step.items);
                path.pop_back();
                if (!path.empty())
                    path.back().items.insert(path.back().items.end(), items.begin(), items.end());
                continue;
            }
            const std::string_view below = step.below[step.next++];
            if (const std::span<const std::size_t> stored = occurrences.of(below); !stored.empty()) {
                step.items.insert(step.items.end(), stored.begin(), stored.end());
            } else if (const auto [known, isNew] = reached.try_emplace(below); !isNew) {
                step.items.insert(step.items.end(), known->second.begin(), known->second.end());
            } else {
                path.push_back({below, repository.builtOnIDs(below), 0, {}});
            }
        }
        return reached.at(top);
    };
    for (std::size_t item = 0; item < prerequisites.size(); ++item)
        for (const auto* named : {&prerequisites[item].required, &prerequisites[item].preferred})
            for (const std::string& id : *named)
                if (!occurrences.contains(id)) {
                    const std::vector<std::size_t>& items = itemsBelow(stripIdSuffix(id));
                    preferred[item].insert(preferred[item].end(), items.begin(), items.end());
                }
}

/// An identifier that the code page holds alike with another, both with the characters that they stand for.
struct IdentifiersHeldAlike {
    std::size_t item; ///< The later one's.
    std::string text, first, second;
};

/// Where the code page lacks characters in which identifiers of the load differ, as Windows-1252 holds "złoty" and
/// "zżoty" both as "z?oty", they would name one object. Such a text holds a '?', and `held` gives, by item, its texts
/// that do with the characters that they stand for.
std::optional<IdentifiersHeldAlike>
identifiersHeldAlike(const std::vector<std::string>& ids, const std::vector<Prerequisites>& prerequisites,
                     const std::vector<std::vector<const HeldWithQuestionMark*>>& held) {
    std::map<std::string, std::string, CaseInsensitiveLess> characters; ///< By identifier as held.
    for (std::size_t item = 0; item < held.size(); ++item) {
        if (held[item].empty())
            continue;
        std::vector<std::string_view> named = {ids[item]};
        const Prerequisites& those = prerequisites[item];
        named.insert(named.end(), those.required.begin(), those.required.end());
        named.insert(named.end(), those.preferred.begin(), those.preferred.end());
        named.insert(named.end(), those.settings.begin(), those.settings.end());
        for (const Mention& mention : those.mentioned)
            named.push_back(mention.id);
        for (const std::string_view id : named) {
            const std::string_view text = stripIdSuffix(id);
            if (text.find('?') == std::string_view::npos)
                continue;
            for (const HeldWithQuestionMark* one : held[item]) {
                if (!CaseInsensitiveEqual()(stripIdSuffix(one->text), text))
                    continue;
                const std::string_view standsFor = stripIdSuffix(one->characters);
                const auto [known, fresh] = characters.try_emplace(std::string(text), standsFor);
                if (!fresh && !CaseInsensitiveEqual()(known->second, standsFor))
                    return IdentifiersHeldAlike{item, std::string(text), known->second, std::string(standsFor)};
            }
        }
    }
    return std::nullopt;
}

/// Brings the objects of one load to life, each after its prerequisites: builds and stores it, restores its settings,
/// links handles and makes recorded calls, which may name objects that stand later in the load.
class Processor {
public:
    explicit Processor(const SerializationFactory& factory) : factory_(factory) {}

    /// What a handle is linked to and what a recorded call names must be there, as a precedent must, and are better
    /// built first.
    Prerequisites prerequisites(ValueObject& valueObject) const {
        Prerequisites prerequisites;
        if (const LoadPolicy& policy = factory_.loadPolicy(valueObject.className()); !policy.linkField) {
            valueObject.recordPrecedents();
            const std::span<const std::string> ids = valueObject.precedentIDs();
            prerequisites.required.insert(ids.begin(), ids.end());
        } else {
            // Built on its own link where it can be, a handle is better built after it, also where the file keeps it
            // apart; only the link that it answered on must be there.
            if (const std::string own = ownLink(valueObject, policy); !own.empty()) {
                prerequisites.preferred.insert(own);
                prerequisites.own = own;
            }
            if (auto target = valueObject.getProperty(policy.linkField).get<std::string>(); !target.empty()) {
                prerequisites.preferred.insert(target);
                prerequisites.mentioned.push_back(
                    {"is linked by " + std::string(policy.linkField) + " to", std::move(target)});
            }
        }
        for (const std::string& property : namingProperties()) {
            const property_t* recorded = valueObject.findUserProperty(property);
            if (const auto* id = recorded ? recorded->getIf<std::string>() : nullptr)
                prerequisites.settings.push_back(*id);
            else if (const auto* list = recorded ? recorded->getIf<property_t::List>() : nullptr)
                for (const property_t& element : *list)
                    if (const auto* named = element.getIf<std::string>())
                        prerequisites.settings.push_back(*named);
        }
        // An older file may record calls that later ones override: they are never made, and what they name may be gone.
        dropOverriddenCalls(valueObject);
        for (const auto& [function, named] : recordedCalls(valueObject)) {
            for (const std::string& id : named) {
                prerequisites.preferred.insert(id);
                prerequisites.mentioned.push_back({"is set by " + function + " with", id});
            }
        }
        return prerequisites;
    }

    /// What fails the load once all else is done: the message, and the item that it concerns.
    struct Failure {
        std::size_t item;
        std::string message;
    };

    /// The order in which the items of the load are processed, by their identifiers.
    void plan(const std::vector<std::size_t>& order, const std::vector<std::string>& ids) {
        for (std::size_t step = 0; step < order.size(); ++step)
            lastStep_[std::string(stripIdSuffix(ids[order[step]]))] = step;
    }

    /// Returns the object's identifier. `item` is its place in the load, which failures name, and `step` its place in
    /// the order of `plan`.
    std::string process(const boost::shared_ptr<ValueObject>& valueObject, bool overwrite, std::size_t item,
                        std::size_t step) {
        const std::string id = valueObject->storedId();
        const LoadPolicy& policy = factory_.loadPolicy(valueObject->className());
        std::string target = policy.linkField ? valueObject->getProperty(policy.linkField).get<std::string>() : "";
        // A handle is built on its own link, as its cell builds it, so that all that reaches a cell's handle through
        // that link reaches it: where the link is stored and the load stores it no more. Where the load stores the
        // link later, which its order allows only where that link, as the load leaves it, is built on the handle, or
        // where the stored link is built on the handle, the handle is built unlinked. Either way the load then links it
        // to the file's link, which is the handle's own, as its cell's argument is, unless the file keeps its own
        // apart: a handle stored over it from a cell takes the link that the cell names.
        const std::string own = policy.linkField ? ownLink(*valueObject, policy) : std::string();
        const bool onOwn =
            !own.empty() && !storedLater(own, step) && repository_.objectExists(own) && !repository_.builtOn(own, id);
        const boost::shared_ptr<Object> object =
            factory_.restoreObject(valueObject, overwrite, onOwn ? own : std::string());
        // Of an object that stands in several files, the last one counts.
        items_[id] = item;
        restoreSettings(id, *object);

        targets_.erase(id);
        if (!target.empty()) {
            handlesByTarget_.emplace(target, id);
            targets_.emplace(id, Link{std::move(target), policy.link});
        }
        // Later constructors may read through a handle, so it is linked as early as can be.
        linkIfPossible(id);
        for (auto [entry, end] = handlesByTarget_.equal_range(id); entry != end; ++entry)
            linkIfPossible(entry->second);

        replayCalls(id, object);
        // Calls recorded on earlier objects that waited for this one.
        const auto [first, last] = waitingFor_.equal_range(id);
        std::vector<std::string> waiting;
        for (auto entry = first; entry != last; ++entry)
            waiting.push_back(entry->second);
        waitingFor_.erase(first, last);
        for (const std::string& other : waiting)
            replayCalls(other, repository_.retrieveObject(other));
        return id;
    }

    /// Runs once after the last object, unless the load has failed. Returns what fails the load.
    std::optional<Failure> postProcess() {
        noteMissingReferences();
        // One missing target must not leave the other handles and all the engines unset.
        for (const auto& [handle, link] : targets_) {
            try {
                link.link(handle, link.target);
            } catch (const std::exception& e) {
                noteFailure(handle, "Unable to link handle '" + handle + "' to '" + link.target + "': " + e.what());
            }
        }
        // By identifier: an object has been rebuilt meanwhile if one of its precedents was loaded again.
        for (const std::string& id : idsWithSettings_) {
            const boost::shared_ptr<Object> object = repository_.inspect(id).object();
            const auto restoring = [&] { object->restore(Setting::References); };
            if (!isStrict(*object)) {
                restoreLeniently(id, *object, restoring);
            } else {
                try {
                    restoring();
                } catch (const std::exception& e) {
                    noteFailure(id, "Unable to restore a setting of object '" + id + "': " + e.what());
                }
            }
            noteFailures(id, object->replayCalls([](const std::string&) { return true; }));
        }
        return std::move(failure_);
    }

private:
    /// Of a handle, what its cell, or the load that made it, linked it to: the link that the file keeps apart, where
    /// it answered on a setter's, else the file's link.
    static std::string ownLink(const ValueObject& valueObject, const LoadPolicy& policy) {
        if (const property_t* kept =
                policy.ownLinkProperty ? valueObject.findUserProperty(policy.ownLinkProperty) : nullptr) {
            const auto* id = kept->getIf<std::string>();
            return id ? *id : std::string();
        }
        return valueObject.getProperty(policy.linkField).get<std::string>();
    }

    /// What a handle is to be linked to, and how.
    struct Link {
        std::string target;
        LoadPolicy::Link link;
    };

    bool isStrict(const Object& object) const { return factory_.loadPolicy(object.properties()->className()).strict; }

    /// Whether the load stores `id` after the step `step`.
    bool storedLater(const std::string& id, std::size_t step) const {
        const auto found = lastStep_.find(stripIdSuffix(id));
        return found != lastStep_.end() && found->second > step;
    }

    void restoreSettings(const std::string& id, Object& object) {
        if (object.properties()->userProperties().empty())
            return;
        idsWithSettings_.push_back(id);
        // The recorded calls are left to `replayCalls`, which reports their failures.
        if (isStrict(object)) {
            object.restore(Setting::Flags);
        } else {
            restoreLeniently(id, object, [&] { object.restore(Setting::Flags); });
            restoreLeniently(id, object, [&] { object.restore(Setting::Fixings); });
        }
    }

    /// Of an object not loaded strictly, a setting that cannot be made on what the repository holds is left unset, and
    /// the object fails naming what it lacks when asked; one that the file spoiled fails the load.
    void restoreLeniently(const std::string& id, Object& object, const std::function<void()>& restoring) {
        std::optional<std::string> spoiled;
        object.restoreIfPossible([&] {
            try {
                restoring();
            } catch (const SpoiledRecord& e) {
                spoiled = e.what();
            }
        });
        if (spoiled)
            noteFailure(id, "Unable to restore a setting of object '" + id + "': " + *spoiled);
    }

    /// An engine or pricer that a strict object is set with, and that neither the load nor the repository holds,
    /// fails the load: the failure names every object set with such a name, strict or not, the strict ones first, so
    /// that one retry can bring them all.
    void noteMissingReferences() {
        std::vector<std::pair<std::string, std::vector<std::string>>> missing; ///< By object, the names it lacks.
        std::set<std::string, CaseInsensitiveLess> seen;
        std::size_t strict = 0;
        for (const std::string& id : idsWithSettings_) {
            const Object& object = *repository_.inspect(id).object();
            if (!seen.insert(id).second)
                continue;
            std::set<std::string> named;
            for (const Tie& record : object.ties())
                named.insert(record.names.begin(), record.names.end());
            std::vector<std::string> names;
            for (const std::string& name : named)
                if (!name.empty() && !repository_.objectExists(name))
                    names.push_back(name);
            if (names.empty())
                continue;
            if (isStrict(object))
                missing.emplace(missing.begin() + static_cast<std::ptrdiff_t>(strict++), id, std::move(names));
            else
                missing.emplace_back(id, std::move(names));
        }
        if (strict == 0)
            return;
        std::size_t count = 0;
        const auto listed = [&count](const std::vector<std::string>& names) {
            std::string text;
            for (std::size_t i = 0; i < names.size(); ++i)
                text += (i == 0 ? "'" : i + 1 == names.size() ? " and '" : ", '") + names[i] + "'";
            count += names.size();
            return text;
        };
        const auto& [first, names] = missing.front();
        std::string message = "object '" + first + "' is set with " + listed(names) +
                              (names.size() == 1 ? ", which is" : ", which are") +
                              " neither in the load nor in the repository";
        for (std::size_t i = 1; i < missing.size(); ++i) {
            const std::vector<std::string>& more = missing[i].second;
            message += (i == 1 ? (more.size() == 1 ? "; nor is " : "; nor are ") : "; ") + listed(more) + ", for '" +
                       missing[i].first + "'";
        }
        message += count == 1 ? ": load it first, or in the same load" : ": load them first, or in the same load";
        noteFailure(first, message);
    }

    /// Makes the object's recorded calls, up to one that names an object that is not stored yet. The rest wait for
    /// that object, and at the latest for the end of the load.
    void replayCalls(const std::string& id, const boost::shared_ptr<Object>& object) {
        const Object::Replay replay =
            object->replayCalls([this](const std::string& named) { return repository_.objectExists(named); });
        if (!replay.waitingFor.empty())
            waitingFor_.emplace(replay.waitingFor, id);
        noteFailures(id, replay);
    }

    /// A recorded call that fails fails the load, once all else is done: a book that loads has lost no call.
    void noteFailures(const std::string& id, const Object::Replay& replay) {
        if (const std::string failure = replay.failure(); !failure.empty())
            noteFailure(id, "Unable to restore a setting of object '" + id + "': " + failure);
    }

    /// The load fails with the first failure noted, at the item of the object `id`.
    void noteFailure(const std::string& id, const std::string& message) {
        if (!failure_)
            failure_ = Failure{items_.at(id), message};
    }

    void linkIfPossible(const std::string& handle) {
        try {
            const auto found = targets_.find(handle);
            if (found != targets_.end() && repository_.objectExists(found->second.target))
                found->second.link(handle, found->second.target);
        } catch (const std::exception&) {
            // The load may yet replace the target; `postProcess` reports what is still wrong then.
        }
    }

    const SerializationFactory& factory_;
    Repository& repository_ = Repository::instance();
    std::map<std::string, Link, CaseInsensitiveLess> targets_; ///< By handle.
    std::multimap<std::string, std::string, CaseInsensitiveLess> handlesByTarget_;
    std::vector<std::string> idsWithSettings_;
    std::multimap<std::string, std::string, CaseInsensitiveLess> waitingFor_; ///< Objects by a missing one.
    std::map<std::string, std::size_t, CaseInsensitiveLess> items_;           ///< By object, its place in the load.
    std::map<std::string, std::size_t, CaseInsensitiveLess> lastStep_;        ///< By object, its last step; see `plan`.
    std::optional<Failure> failure_;
};

} // namespace

SerializationFactory::SerializationFactory(std::span<const std::string_view> classNames,
                                           std::span<const LoadableClass> classes) {
    for (const auto& [objectClass, policy] : classes) {
        classesByName_[objectClass->name] = objectClass;
        if (policy.strict || policy.linkField)
            policies_[objectClass->name] = policy;
    }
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

boost::shared_ptr<Object> SerializationFactory::rebuildObject(const boost::shared_ptr<ValueObject>& valueObject) const {
    // As a book entered afresh builds it: on what its cell named, so that it fails naming that object where that is
    // gone or of another class, and then the setter cell's link, which it lets go of where that cannot be made.
    if (const char* linkField = loadPolicy(valueObject->className()).linkField) {
        const std::span<const std::string> built = valueObject->precedentIDs();
        const std::string link = valueObject->getProperty(linkField).get<std::string>();
        if (built.size() == 1 && !CaseInsensitiveEqual()(built.front(), stripIdSuffix(link)))
            return recreateLinkedTo(valueObject, linkField, built.front());
        // Made by a load, or built unlinked by its cell: unlinked, as then, so that it fails naming what the load
        // linked it to where that is gone, and takes its link again with its other settings.
        if (built.empty() && !link.empty())
            return recreateLinkedTo(valueObject, linkField, "");
    }
    return recreateObject(valueObject);
}

boost::shared_ptr<Object> SerializationFactory::recreateLinkedTo(const boost::shared_ptr<ValueObject>& valueObject,
                                                                 const char* linkField, const std::string& link) const {
    const boost::shared_ptr<ValueObject> copy = valueObject->copy();
    copy->setProperty(linkField, link);
    const boost::shared_ptr<Object> object = recreateObject(copy);
    object->attach(valueObject);
    return object;
}

const LoadPolicy& SerializationFactory::loadPolicy(std::string_view className) const {
    static const LoadPolicy byDefault;
    const auto found = policies_.find(className);
    return found == policies_.end() ? byDefault : found->second;
}

boost::shared_ptr<Object> SerializationFactory::restoreObject(const boost::shared_ptr<ValueObject>& valueObject,
                                                              bool overwrite, const std::string& builtOn) const {
    boost::shared_ptr<Object> object;
    // A file may hold what no cell may give; the object that holds it is named, as the item's place alone does not.
    try {
        const char* linkField = loadPolicy(valueObject->className()).linkField;
        if (linkField && !builtOn.empty()) {
            // It stands on its own link, as its cell's handle does, whose recorded link a setter may have moved since,
            // even where the link cannot be had now for what it is built on is gone: built unlinked meanwhile, it
            // fails naming what the link lacks, the load says why when it links it, and it is built on the link as
            // soon as that can be had.
            const property_t recorded = valueObject->getProperty(linkField);
            valueObject->setProperty(linkField, builtOn);
            valueObject->recordPrecedents();
            valueObject->setProperty(linkField, recorded);
            try {
                object = recreateLinkedTo(valueObject, linkField, builtOn);
            } catch (const std::exception&) {
                object = recreateLinkedTo(valueObject, linkField, "");
            }
        }
        // Built from a copy that names no target, a handle holds the value object that still names its own.
        if (!object)
            object = linkField ? recreateLinkedTo(valueObject, linkField, "") : recreateObject(valueObject);
        object->checkRecordedSettings();
    } catch (const std::exception& e) {
        fail("object '", valueObject->objectId(), "': ", e.what());
    }
    Repository::instance().storeObject(valueObject->storedId(), object, overwrite, Origin::ValueObject);
    return object;
}

std::size_t SerializationFactory::saveObject(const Objects& objects, const std::string& path, bool overwrite) const {
    // The file is judged before the objects are brought up to date, so that a refused save changes none of them.
    const Objects distinct = distinctObjects(objects);
    const fs::path given = pathFromText(path);
    const fs::path target = wholePath(given);
    if (isDeviceName(given))
        fail("Unable to write file: ", path, ": the name is that of a device, not of a file: give another name");
    if (target.has_parent_path() && !existsAt(target.parent_path()))
        fail("Invalid parent path : ", path);
    // Such a file may be another save's on its way, which a save under its name would take; and no load reads it.
    if (reachesTemporary(target))
        fail("Unable to write file: ", path,
             ": the name is of the form that a save gives its file on the way, which loads pass over: give another "
             "name");
    if (!overwrite && existsAt(target))
        fail("Overwrite=FALSE and the specified output file exists: ", path);
    std::string book;
    try {
        book = writeObjectList(upToDateValueObjects(distinct), classesByNumber_, TextsIn::Utf8);
    } catch (const UnwritableText& e) {
        fail("Unable to write file: ", path, ": ", e.what());
    }
    replaceFile(path, target, book, overwrite);
    return distinct.size();
}

std::string SerializationFactory::saveObjectString(const Objects& objects) const {
    return writeObjectList(upToDateValueObjects(distinctObjects(objects)), classesByNumber_);
}

namespace {

/// A folder relative to a drive's current one ("C:", "C:books") as a save takes it, so that what a save writes there
/// loads by the same text; any other as given, so that failures name files as the user wrote them.
fs::path folderToLoad(const std::string& directory) {
    const fs::path given = pathFromText(directory);
    return given.has_root_name() && !given.has_root_directory() ? wholePath(given) : given;
}

} // namespace

bool SerializationFactory::isFolderToLoad(const std::string& directory) {
    std::error_code ignored;
    return fs::is_directory(folderToLoad(directory), ignored);
}

std::vector<std::string> SerializationFactory::loadObject(const std::string& directory, const std::string& pattern,
                                                          bool recurse, bool overwrite) const {
    const fs::path folder = folderToLoad(directory);
    if (!fs::is_directory(folder))
        fail("The specified directory is not valid : ", directory);
    const FoundFiles found = matchingFiles(folder, pattern, recurse);
    const std::vector<FoundFile>& files = found.books;
    if (files.empty() && found.noBook)
        fail(textFromPath(found.noBook->shown), " matches pattern '", pattern, "' but is ", found.noBookIs,
             ", not a book: a book is a file");
    if (files.empty())
        fail("Found no files matching pattern '", pattern, "' in directory '", directory,
             "' with recursion = ", recurse ? "true" : "false");

    std::vector<Batch> batches;
    for (const FoundFile& file : files) {
        std::string context = "Error deserializing file " + textFromPath(file.shown) + ": ";
        try {
            batches.push_back(read(context, readFile(file.read), TextsIn::Utf8));
        } catch (const std::exception& e) {
            fail(context, e.what());
        }
    }
    return load(batches, overwrite);
}

std::vector<std::string> SerializationFactory::loadObjectString(const std::string& xml, bool overwrite) const {
    try {
        return load({read({}, xml, TextsIn::CodePage)}, overwrite);
    } catch (const std::exception& e) {
        fail("Error deserializing xml : ", e.what());
    }
}

SerializationFactory::Batch SerializationFactory::read(std::string context, std::string xml, TextsIn texts) const {
    Batch batch{std::move(context), {}, {}};
    batch.list = readObjectList(std::move(xml), classesByNumber_, texts, &batch.heldWithQuestionMark);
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

    Processor processor(*this);
    std::vector<std::string> ids;
    std::vector<Prerequisites> prerequisites;
    for (std::size_t item = 0; item < items.size(); ++item) {
        try {
            ids.push_back(valueObject(item).storedId());
            if (ids.back().empty())
                fail("an object of class ", valueObject(item).className(), " has an empty ObjectId");
            prerequisites.push_back(processor.prerequisites(valueObject(item)));
        } catch (const std::exception& e) {
            failItem(item, e.what());
        }
    }

    // Nothing is stored unless every object can be placed, under a name of its own.
    std::vector<std::vector<const HeldWithQuestionMark*>> held;
    for (std::size_t first = 0; const Batch& batch : batches) {
        for (const HeldWithQuestionMark& text : batch.heldWithQuestionMark) {
            held.resize(items.size());
            held[first + text.item].push_back(&text);
        }
        first += batch.list.size();
    }
    if (const auto alike = identifiersHeldAlike(ids, prerequisites, held))
        failItem(alike->item, "the identifiers '" + textShowingUtf8(alike->first) + "' and '" +
                                  textShowingUtf8(alike->second) + "' are both '" + alike->text +
                                  "' in the code page of this system, which lacks characters in which they differ, "
                                  "and so would name one object: load the book where the code page has them, or save "
                                  "it with other identifiers");
    const Occurrences occurrences(ids);
    const auto absent = [&](const std::string& id) {
        return !id.empty() && !occurrences.contains(id) && !Repository::instance().objectExists(id);
    };
    // The first that is missing fails the load, and the failure lists all others, engines and pricers too, so that
    // one retry can bring them all.
    std::optional<std::size_t> failing;
    std::string first;
    std::vector<std::pair<std::size_t, std::vector<std::string>>> others; ///< By item, the names that it lacks.
    const auto note = [&](std::size_t item, const std::string& how, const std::string& id, bool fails) {
        if (!absent(id))
            return;
        if (fails && !failing) {
            failing = item;
            first = "object '" + ids[item] + "' " + how + " '" + id + "'";
            return;
        }
        if (others.empty() || others.back().first != item)
            others.emplace_back(item, std::vector<std::string>());
        if (std::ranges::find(others.back().second, id) == others.back().second.end())
            others.back().second.push_back(id);
    };
    for (std::size_t item = 0; item < items.size(); ++item) {
        for (const std::string& id : prerequisites[item].required)
            note(item, "is built on", id, true);
        for (const auto& [how, id] : prerequisites[item].mentioned)
            note(item, how, id, true);
        for (const std::string& id : prerequisites[item].settings)
            note(item, "is set with", id, false);
    }
    if (failing) {
        std::string message = first + ", which is neither in the load nor in the repository";
        std::size_t listed = 0;
        for (const auto& [item, names] : others) {
            message += listed++ == 0 ? (names.size() == 1 ? "; nor is " : "; nor are ") : "; ";
            for (std::size_t i = 0; i < names.size(); ++i)
                message += (i == 0 ? "'" : i + 1 == names.size() ? " and '" : ", '") + names[i] + "'";
            message += ", for '" + ids[item] + "'";
        }
        failItem(*failing, message);
    }
    // A preference that would close a cycle, such as a handle's for a target built on it, is passed over. Where the
    // preferences of handles for their targets close one with a handle's for its own link, such as that of a handle
    // linked by a setter to what is built on another handle whose own link is built on the first, the handle's own
    // link wins: built after it, the handle stands on it, as its cell's handle does, and the other is linked once its
    // target is stored.
    const Edges required = edgesOf(prerequisites, occurrences, &Prerequisites::required);
    Edges preferred = edgesOf(prerequisites, occurrences, &Prerequisites::preferred);
    preferThroughRepository(prerequisites, ids, occurrences, preferred);
    const std::vector<std::size_t> order = loadOrder(required, ownLinkEdges(prerequisites, occurrences), preferred);
    if (order.size() < items.size()) {
        const std::vector<std::size_t> cycle = cycleIn(required);
        failItem(cycle.front(), builtOnText(cycle, ids));
    }

    // The settings that name an object of the load follow what the whole load leaves.
    const Repository::Deferral deferral;
    Repository::Journal journal;
    processor.plan(order, ids);
    try {
        for (std::size_t step = 0; step < order.size(); ++step) {
            const std::size_t item = order[step];
            try {
                ids[item] = processor.process(items[item].batch->list[items[item].position], overwrite, item, step);
            } catch (const std::exception& e) {
                failItem(item, e.what());
            }
        }
        if (const auto failure = processor.postProcess())
            failItem(failure->item, failure->message);
    } catch (...) {
        // What the load replaced comes back, and the settings that follow it; what it stored anew may stay.
        journal.undo();
        throw;
    }
    return ids;
}

} // namespace Ravlin
