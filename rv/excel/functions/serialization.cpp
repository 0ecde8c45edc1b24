/*
 * Moves repository objects to and from XML, in files or in a text passed through a cell. The
 * loading functions check their source, let SerializationFactory read it, and return the
 * identifiers through shown, which fits them into one column. The saving functions turn
 * identifiers into objects with getObjectVector and pass these to the factory. All four are marked
 * to be skipped while the function wizard is at work.
 */
#include "rv/excel/functions/categories.hpp"
#include "rv/excel/excelrecords.hpp"
#include "rv/serializationfactory.hpp"

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Serialization);

constexpr auto objectList =
    arg<Texts>("ObjectList", "list of IDs of objects to be serialized.")
        .listingObjects()
        .checkedBy(&someStoredWithMembers);
constexpr auto overwriteFile =
    arg<bool>("Overwrite", "overwrite the output file if it exists. Default value = false.").byDefault(false);
// Worksheet users see the same argument name as for overwriteFile, but this one concerns objects
// in the repository with the same ID, not a file on disk.
constexpr auto overwriteObjects =
    arg<bool>("Overwrite", "Overwrite any existing Object that has the same ID as one being loaded. "
                           "Default value = false.").byDefault(false);

/// An empty text cannot be the XML of a save.
void holdsSomething(const std::any& value) {
    if (std::any_cast<const std::string&>(value).empty())
        fail("it is empty, and an empty text is no book");
}

/// The name of a folder that stands, from which a load reads.
void namesAFolder(const std::any& value) {
    // The general rule for paths comes first, so a text that fails it is refused for that reason
    // before any folder is looked for.
    namesAPath(value);
    const auto& directory = std::any_cast<const std::string&>(value);
    if (!SerializationFactory::isFolderToLoad(directory))
        fail("'", directory, "' names no folder");
}

/// The identifiers, as many as a column holds: of a longer list the last row says how many more were loaded, so that a
/// load that succeeded never shows as failed.
std::vector<std::string> shown(std::vector<std::string> ids) {
    // A list of exactly the limit passes unchanged. If the limit were 10, a list of 12 would be
    // cut to 9 identifiers, and the tenth row would read "and 3 more: 12 objects loaded". The cut
    // leaves one row free for that message, and the total is taken beforehand because resize loses
    // it.
    if (ids.size() > xlMaxArraySide) {
        const std::size_t total = ids.size();
        ids.resize(xlMaxArraySide - 1);
        ids.push_back("and " + std::to_string(total - ids.size()) + " more: " + std::to_string(total) +
                      " objects loaded");
    }
    return ids;
}

} // namespace

RV_FUNCTION(rvObjectLoad) = function("Deserialize list of objects from given file, return IDs of deserialized objects.",
    arg<std::string>("Directory", "Directory from which objects are to be deserialized.").checkedBy(&namesAFolder),
    arg<std::string>("Pattern", "Regular expression that the whole name of each file to be deserialized matches, in "
                                "any case: .*\\.xml for every XML file, not *.xml. Default value = .*\\.xml.")
        .byDefault(".*\\.xml"),
    arg<bool>("Recurse", "Recurse subdirectories of Directory when searching for filenames matching Pattern. "
                         "Default value = false.").byDefault(false),
    overwriteObjects,
    [](const std::string& directory, const std::string& pattern, bool recurse, bool overwrite) {
        // The list is shortened only after the load has finished, so the limit affects what the
        // cell shows and not what is loaded.
        return shown(SerializationFactory::instance().loadObject(directory, pattern, recurse, overwrite));
    }).skippedByWizard();

RV_FUNCTION(rvObjectLoadString) = function(
    "Deserialize list of objects from given string, return IDs of deserialized objects.",
    arg<std::string>("Xml", "XML string from which objects are to be deserialized.").checkedBy(&holdsSomething),
    overwriteObjects,
    [](const std::string& xml, bool overwrite) {
        return shown(SerializationFactory::instance().loadObjectString(xml, overwrite));
    }).skippedByWizard();

RV_FUNCTION(rvObjectSave) = function("Serialize list of objects to given path, return count of objects serialized.",
    objectList,
    arg<std::string>("Filename", "file name to which objects are to be serialized.").checkedBy(&namesAPath),
    overwriteFile,
    arg<bool>("IncludeGroups", "include Groups in the serialisation. Default value = true.").byDefault(true),
    [](const Texts& ids, const std::string& path, bool overwrite, bool includeGroups) {
        // Members of the listed objects are saved in either case; the flag only decides whether
        // groups are expanded as well.
        const Expansion expansion = includeGroups ? Expansion::MembersAndGroups : Expansion::Members;
        return SerializationFactory::instance().saveObject(getObjectVector<Object>(ids, expansion, Retrieval::Defined),
                                                           path, overwrite);
    }).skippedByWizard();

RV_FUNCTION(rvObjectSaveString) = function("Serialize list of objects, return resulting XML.",
    objectList,
    arg<bool>("Overwrite", "not used: the XML is returned, and no file is written. Default value = false.")
        .byDefault(false),
    [](const Texts& ids, bool) {
        // Groups are not expanded here, unlike the default of rvObjectSave, so the same list can
        // give a different set of objects.
        return SerializationFactory::instance().saveObjectString(
            getObjectVector<Object>(ids, Expansion::Members, Retrieval::Defined));
    }).skippedByWizard();

} // namespace Ravlin
