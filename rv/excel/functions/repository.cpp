/*
 * Lets worksheets delete, collect, list, count and log the objects held in the repository. The
 * bodies keep no state of their own: they call one shared instance, as RepositoryXL for garbage
 * collection and as Repository elsewhere. Both logging functions hand a callable to logDump, which
 * renders it to text and logs that as a single message at info level.
 */
#include "rv/excel/functions/categories.hpp"
#include "rv/excel/repositoryxl.hpp"
#include "rv/exception.hpp"
#include "rv/logger.hpp"
#include "rv/text.hpp"

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Repository);

constexpr auto deletePermanent =
    arg<bool>("DeletePermanent", "also delete permanent objects. Default value = false.").byDefault(false);

template <class Dump>
void logDump(const Dump& dump) {
    // A lambda without captures converts to a plain function pointer, so the dump itself travels
    // beside it as an untyped pointer and is cast back to its own type here.
    const auto insert = [](std::ostream& out, const void* p) { (*static_cast<const Dump*>(p))(out); };
    logWriteMessage(streamToText(insert, &dump), logLevelInfo);
}

} // namespace

RV_FUNCTION(rvRepositoryCollectGarbage) = function("delete orphaned objects from repository.",
    deletePermanent,
    [](bool permanentToo) { RepositoryXL::instance().collectGarbage(permanentToo); });

RV_FUNCTION(rvRepositoryDeleteAllObjects) = function("delete all objects from repository.",
    deletePermanent,
    [](bool permanentToo) { Repository::instance().deleteAllObjects(permanentToo); });

RV_FUNCTION(rvRepositoryDeleteObject) = function("delete object from repository. What is built on it, directly or "
    "not, fails naming it, and so does what is set with such an object; a handle linked to it answers on its own "
    "link. All answer again once it is stored again.",
    // All or none: an identifier that names nothing deletes no object.
    arg<Texts>("ObjectId", "ID of object to be deleted.").listingObjects().checkedBy(&someStored),
    [](const Texts& ids) {
        Repository& repository = Repository::instance();
        // Existence is asked again for each identifier because the list may name an object twice:
        // for "a", "a" the first pass deletes it and the second finds nothing to delete.
        for (const std::string& id : ids)
            if (repository.objectExists(id))
                repository.deleteObject(id);
    });

RV_FUNCTION(rvRepositoryListObjectIDs) = function("list the IDs of objects in repository matching regex.",
    arg<std::string>("Regex", "optional matching pattern in UNIX format (wildcard is .*)."),
    [](const std::string& pattern) { return Repository::instance().listObjectIDs(pattern); });

RV_FUNCTION(rvRepositoryLogAllObjects) = function("write all object descriptions to log file.",
    [] { logDump([](std::ostream& out) { Repository::instance().logAllObjects(out); }); });

RV_FUNCTION(rvRepositoryLogObject) = function("write object description to log file.",
    arg<std::string>("ObjectId", "ID of object to be logged.").checkedBy(&storedOne),
    [](const std::string& id) {
        logDump([&id](std::ostream& out) { Repository::instance().logObject(id, out); });
    });

RV_FUNCTION(rvRepositoryObjectCount) = function("#/objects in repository.",
    [] { return Repository::instance().objectCount(); });

} // namespace Ravlin
