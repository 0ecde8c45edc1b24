#include "rv/serializationfactory.hpp"

#include "rv/paths.hpp"
#include "rv/repository.hpp"

#include <boost/regex.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace Ravlin {

namespace fs = std::filesystem;

namespace {

/// The value objects to write, each brought up to date: each identifier once, at its first place.
ValueObjects distinctValueObjects(const SerializationFactory::Objects& objects) {
    if (objects.empty())
        fail("Object list is empty");
    ValueObjects list;
    std::set<std::string> seen;
    for (const auto& object : objects) {
        if (seen.insert(object->properties()->storedId()).second) {
            object->recordBeforeSaving();
            list.push_back(object->properties());
        }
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
    // The order in which Windows lists them, on any file system: users name their files so that precedents come first.
    std::ranges::sort(files, [](const fs::path& left, const fs::path& right) {
        return std::ranges::lexicographical_compare(left, right, CaseInsensitiveLess(), textFromPath, textFromPath);
    });
    return files;
}

} // namespace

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
    const ValueObjects list = distinctValueObjects(objects);
    const fs::path target = pathFromText(path);
    if (target.has_parent_path() && !fs::exists(target.parent_path()))
        fail("Invalid parent path : ", path);
    if (!overwrite && fs::exists(target))
        fail("Overwrite=FALSE and the specified output file exists: ", path);
    replaceFile(path, writeObjectList(list, classesByNumber_));
    return list.size();
}

std::string SerializationFactory::saveObjectString(const Objects& objects) const {
    return writeObjectList(distinctValueObjects(objects), classesByNumber_);
}

std::vector<std::string> SerializationFactory::loadObject(const std::string& directory, const std::string& pattern,
                                                          bool recurse, bool overwrite) const {
    if (!fs::is_directory(pathFromText(directory)))
        fail("The specified directory is not valid : ", directory);
    const std::vector<fs::path> files = matchingFiles(pathFromText(directory), pattern, recurse);
    if (files.empty())
        fail("Found no files matching pattern '", pattern, "' in directory '", directory,
             "' with recursion = ", recurse ? "true" : "false");

    const std::unique_ptr<Processor> processor = makeProcessor();
    std::vector<std::string> ids;
    for (const fs::path& file : files) {
        try {
            load(readFile(file), *processor, overwrite, ids);
        } catch (const std::exception& e) {
            fail("Error deserializing file ", textFromPath(file), ": ", e.what());
        }
    }
    processor->postProcess();
    return ids;
}

std::vector<std::string> SerializationFactory::loadObjectString(const std::string& xml, bool overwrite) const {
    try {
        const std::unique_ptr<Processor> processor = makeProcessor();
        std::vector<std::string> ids;
        load(xml, *processor, overwrite, ids);
        processor->postProcess();
        return ids;
    } catch (const std::exception& e) {
        fail("Error deserializing xml : ", e.what());
    }
}

std::unique_ptr<Processor> SerializationFactory::makeProcessor() const {
    return std::make_unique<Processor>();
}

void SerializationFactory::load(const std::string& xml, Processor& processor, bool overwrite,
                                std::vector<std::string>& ids) const {
    const ValueObjects list = readObjectList(xml, classesByNumber_);
    if (list.empty())
        fail("Object list is empty");
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            ids.push_back(processor.process(list[i], overwrite));
        } catch (const std::exception& e) {
            fail("Error processing item ", i, ": ", e.what());
        }
    }
}

} // namespace Ravlin
