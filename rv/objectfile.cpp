// Today's Boost writes a newer archive version and other doubles, and its pointer machinery wants a C++ type per class.
// So the archives below drive the elements themselves and leave escaping, layout and parsing to Boost.

#include "rv/objectfile.hpp"

#include "rv/codepage.hpp"
#include "rv/exception.hpp"

#include <boost/archive/xml_archive_exception.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace Ravlin {

namespace {

using boost::archive::archive_exception;
using boost::serialization::make_nvp;

constexpr unsigned archiveFlags = boost::archive::no_header | boost::archive::no_codecvt;
constexpr std::string_view header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                                    "<!DOCTYPE boost_serialization>\n"
                                    "<boost_serialization signature=\"serialization::archive\" version=\"9\">\n";
constexpr std::string_view footer = "</boost_serialization>";

constexpr int pointerClassId = 0, listClassId = 1;

/// No property of the add-in is nested deeper than a matrix; the limit keeps a damaged file off the stack.
constexpr int maxPropertyDepth = 32;

/// The most characters that a cell holds: an object under a longer identifier could be named by no cell.
constexpr std::size_t maxIdLength = 255;
/// The longest escape that Boost writes for one character, "&quot;": a text that takes more than so many characters of
/// the file for each of its own is longer than it may be, and is refused unread.
constexpr std::size_t longestEscape = 6;
/// How much of an unreadable number a message quotes.
constexpr std::size_t longestQuoted = 40;

/// An element that no writer produces, which the place where the reading stopped explains.
struct SpoiledElement : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A number that its element does not spell. Within a field the field's name explains it.
struct UnreadableNumber : SpoiledElement {
    using SpoiledElement::SpoiledElement;
};

/// The library writes a list of booleans without "item_version".
bool hasItemVersion(Stored stored, int rank) {
    return stored != Stored::Flag || rank > 1;
}

class Writer : boost::archive::xml_oarchive {
public:
    Writer(std::ostream& out, ClassTable classes, TextsIn texts)
        : xml_oarchive(out, archiveFlags), classes_(classes), texts_(texts),
          nextClassId_(static_cast<int>(classes.size())) {}

    void write(const ValueObjects& objects) {
        int objectId = 0;
        save_start("object_list");
        writeClass(listClassId, true, 0);
        writeObjectId(objectId++);
        writeInteger("count", objects.size());
        writeInteger("item_version", 1);
        for (const auto& object : objects) {
            save_start("item");
            if (&object == objects.data())
                writeClass(pointerClassId, false, 1);
            writeObject(*object, objectId++);
            save_end("item");
        }
        save_end("object_list");
        put(footer.data()); // The base's destructor ends the line.
    }

private:
    /// The types without a fixed number: fields by (stored, rank), and these.
    using TypeKey = std::pair<int, int>;
    static constexpr TypeKey mapType{-1, 0}, pairType{-2, 0}, emptyType{-3, 0};

    void writeClass(int classId, bool tracked, int version) {
        write_attribute("class_id", classId);
        write_attribute("tracking_level", tracked);
        write_attribute("version", version);
    }

    void writeObjectId(int objectId) { write_attribute("object_id", objectId, "=\"_"); }

    /// Starts an element of a class type. The type takes the next number when first met, and shows it only then.
    void startClassElement(const char* name, TypeKey type, bool shown = true) {
        save_start(name);
        if (typesMet_.insert(type).second) {
            if (shown)
                writeClass(nextClassId_, false, 0);
            ++nextClassId_;
        }
    }

    void writeObject(const ValueObject& object, int objectId) {
        const auto entry = std::ranges::find(classes_, &object.objectClass());
        if (entry == classes_.end())
            throw archive_exception(archive_exception::unregistered_class);
        const int classId = static_cast<int>(entry - classes_.begin());

        save_start("px");
        if (classesMet_.insert(classId).second)
            writeClass(classId, true, 0);
        else
            write_attribute("class_id_reference", classId);
        writeObjectId(objectId);

        object_ = &object;
        property_ = "ObjectId";
        writeText("ObjectId", object.objectId());
        property_ = "ClassName";
        writeText("ClassName", object.className());
        auto value = object.values().begin();
        for (const Field& field : object.objectClass().fields) {
            property_ = field.name;
            writeValue(field.name, *value++, field.stored, field.rank);
        }
        writeInteger("Permanent", object.permanent());
        writeUserProperties(object.userProperties());
        save_end("px");
    }

    void writeUserProperties(const ValueObject::UserProperties& properties) {
        startClassElement("UserProperties", mapType);
        writeInteger("count", properties.size());
        writeInteger("item_version", 0);
        for (const auto& [name, value] : properties) {
            property_ = name.c_str();
            startClassElement("item", pairType);
            writeText("first", name);
            writeProperty("second", value);
            save_end("item");
        }
        save_end("UserProperties");
    }

    void writeValue(const char* name, const property_t& value, Stored stored, int rank) {
        if (rank > 0)
            return writeList(name, value.get<property_t::List>(), stored, rank);
        switch (stored) {
        case Stored::Flag: return writeInteger(name, value.get<bool>());
        case Stored::Text: return writeText(name, value.get<std::string>());
        case Stored::Integer: return writeInteger(name, value.get<std::int32_t>());
        case Stored::Real: return writeReal(name, value.get<double>());
        case Stored::Cell: return writeProperty(name, value);
        }
    }

    void writeList(const char* name, const property_t::List& list, Stored stored, int rank) {
        const bool ofPrimitives = rank == 1 && stored != Stored::Text && stored != Stored::Cell;
        startClassElement(name, {static_cast<int>(stored), rank}, !ofPrimitives);
        writeInteger("count", list.size());
        if (hasItemVersion(stored, rank))
            writeInteger("item_version", 0);
        for (const property_t& element : list)
            writeValue("item", element, stored, rank - 1);
        save_end(name);
    }

    void writeProperty(const char* name, const property_t& value) {
        startClassElement(name, {static_cast<int>(Stored::Cell), 0});
        writeInteger("which", static_cast<int>(value.type()));
        if (value.empty()) {
            startClassElement("value", emptyType);
            save_end("value");
        } else if (const auto* list = value.getIf<property_t::List>()) {
            writeList("value", *list, Stored::Cell, 1);
        } else {
            writeValue("value", value, static_cast<Stored>(value.type()), 0);
        }
        save_end(name);
    }

    /// A text of the object's, which a file holds in UTF-8.
    void writeText(const char* name, const std::string& text) {
        if (texts_ == TextsIn::CodePage || isAscii(text))
            return writeMark(name, text);
        const std::optional<std::string> utf8 = utf8FromText(text);
        if (!utf8)
            throw UnwritableText("object '" + object_->objectId() + "': the text of its " + property_ +
                                 " is no UTF-8, in which a book is written: give it in UTF-8");
        writeMark(name, *utf8);
    }

    /// A number or a mark of the file's own, in ASCII.
    void writeMark(const char* name, const std::string& text) { *this << make_nvp(name, text); }

    void writeInteger(const char* name, std::int64_t value) { writeMark(name, std::to_string(value)); }

    void writeReal(const char* name, double value) {
        if (std::isnan(value))
            return writeMark(name, "nan");
        char digits[32];
        writeMark(name, {digits, std::to_chars(digits, std::end(digits), value, std::chars_format::general, 17).ptr});
    }

    ClassTable classes_;
    TextsIn texts_;
    const ValueObject* object_ = nullptr; ///< The object being written,
    const char* property_ = "";           ///< and its field or property.
    std::set<int> classesMet_;
    std::set<TypeKey> typesMet_;
    int nextClassId_;
};

class Reader : boost::archive::xml_iarchive {
public:
    /// The header is read here and the footer in `read`: left to the base, a missing footer throws in its destructor.
    Reader(std::istringstream& in, ClassTable classes, TextsIn texts,
           std::vector<HeldWithQuestionMark>* heldWithQuestionMark)
        : xml_iarchive(in, archiveFlags | boost::archive::no_xml_tag_checking), in_(in), classes_(classes),
          texts_(texts), heldWithQuestionMark_(heldWithQuestionMark) {
        init();
    }

    /// Where the reading stopped, as a failure names it: "Error processing item 3: object 'leg': element
    /// 'UserProperties/item/second/which'", the elements within the object, or within the book before its first
    /// object; empty where no element was opened.
    std::string place() const {
        std::vector<const char*> path(open_.begin(), open_.end());
        // Within an object its elements, or the object's own where its attributes are read.
        if (const auto object = std::ranges::find(path, std::string_view("px")); object != path.end())
            path.erase(path.begin(), object + 1 < path.end() ? object + 1 : object);
        // A nesting too deep to be a book's is shown by its ends.
        constexpr std::size_t shownAtEachEnd = 3;
        std::string elements;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (i == shownAtEachEnd && path.size() > 2 * shownAtEachEnd + 1) {
                elements += "/...";
                i = path.size() - shownAtEachEnd - 1;
                continue;
            }
            elements += (elements.empty() ? "" : "/") + std::string(path[i]);
        }
        std::vector<std::string> words;
        if (open_.size() > 1 && std::string_view(open_[1]) == "item")
            words.push_back("Error processing item " + std::to_string(item_));
        if (objectId_)
            words.push_back("object '" + *objectId_ + "'");
        if (!elements.empty())
            words.push_back("element '" + elements + "'");
        std::string joined;
        for (const std::string& word : words)
            joined += (joined.empty() ? "" : ": ") + word;
        return joined;
    }

    ValueObjects read() {
        ValueObjects objects;
        boost::archive::version_type pointerVersion(1);
        startElement("object_list");
        for (std::size_t count = readCount(true); count > 0; --count, ++item_) {
            startElement("item");
            if (objects.empty())
                *this >> pointerVersion;
            item_ = objects.size();
            objectId_.reset();
            objects.push_back(readPointer());
            if (pointerVersion == 0u)
                skipElement("pn");
            endElement("item");
        }
        load_end("object_list");
        open_.pop_back();

        std::string last;
        if (!(in_ >> std::ws >> last) || !last.starts_with(footer))
            failInput();
        return objects;
    }

private:
    [[noreturn]] static void failInput() { throw archive_exception(archive_exception::input_stream_error); }

    boost::shared_ptr<ValueObject> readPointer() {
        boost::archive::class_id_type classId(0);
        boost::archive::object_id_type objectId(std::size_t{0});
        startElement("px");
        *this >> classId >> objectId;

        const int number = classId;
        if (number < 0 || number >= std::ssize(classes_) || !classes_[number])
            throw archive_exception(archive_exception::unregistered_class);
        // An object that was met before is only referred to.
        boost::shared_ptr<ValueObject>& object = objectsMet_[objectId];
        if (!object)
            object = readObject(*classes_[number]);
        endElement("px");
        return object;
    }

    boost::shared_ptr<ValueObject> readObject(const ValueObjectClass& objectClass) {
        std::string id = readIdentifier();
        objectId_ = id;
        std::string className = readText("ClassName");
        std::vector<property_t> values;
        values.reserve(objectClass.fields.size());
        for (const Field& field : objectClass.fields) {
            try {
                values.push_back(readField(field));
            } catch (const UnreadableNumber& e) {
                fail("Error processing item ", item_, ": object '", id, "': argument '", field.name, "': ", e.what());
            }
        }
        const bool permanent = readFlag("Permanent");

        auto object = ValueObject::make(objectClass, std::move(id), values, permanent);
        object->setSystemProperty("ClassName", std::move(className));
        object->setUserProperties(readUserProperties());
        return object;
    }

    ValueObject::UserProperties readUserProperties() {
        ValueObject::UserProperties properties;
        startElement("UserProperties");
        for (std::size_t count = readCount(true); count > 0; --count) {
            startElement("item");
            std::string name = readText("first");
            properties.emplace(std::move(name), readProperty("second", 0));
            endElement("item");
        }
        endElement("UserProperties");
        return properties;
    }

    property_t readValue(const char* name, Stored stored, int rank, int depth) {
        if (rank > 0)
            return readList(name, stored, rank, depth);
        switch (stored) {
        case Stored::Flag: return readFlag(name);
        case Stored::Text: return readText(name);
        case Stored::Integer: return readNumber<std::int32_t>(name);
        case Stored::Real: return readNumber<double>(name);
        default: return readProperty(name, depth);
        }
    }

    /// A field's number that the file leaves blank is kept as nothing, so that the conversion gives its default or
    /// refuses it by the argument's name, as for a cell that is left out.
    property_t readField(const Field& field) {
        if (field.rank > 0 || (field.stored != Stored::Integer && field.stored != Stored::Real))
            return readValue(field.name, field.stored, field.rank, 0);
        const std::string text = readText(field.name);
        if (text.find_first_not_of(" \t\r\n") == std::string::npos)
            return {};
        if (field.stored == Stored::Integer)
            return parseNumber<std::int32_t>(text);
        return parseNumber<double>(text);
    }

    property_t readList(const char* name, Stored stored, int rank, int depth) {
        // Nothing is reserved: the count is only what the file claims.
        property_t::List list;
        startElement(name);
        for (std::size_t count = readCount(hasItemVersion(stored, rank)); count > 0; --count)
            list.push_back(readValue("item", stored, rank - 1, depth));
        endElement(name);
        return list;
    }

    property_t readProperty(const char* name, int depth) {
        if (depth > maxPropertyDepth)
            throw SpoiledElement("it nests values deeper than a book does");
        startElement(name);
        const auto which = readNumber<std::int32_t>("which");
        if (which < 0 || which > static_cast<int>(property_t::Type::List))
            throw archive_exception(archive_exception::unsupported_version);

        property_t value;
        if (which == static_cast<int>(property_t::Type::Empty)) {
            startElement("value");
            const std::string_view rest = in_.view().substr(static_cast<std::size_t>(in_.tellg()));
            const std::string_view held = rest.substr(0, rest.find('<'));
            if (held.find_first_not_of(" \t\r\n") != std::string_view::npos)
                failUnreadable(held, "nothing");
            endElement("value");
        } else if (which == static_cast<int>(property_t::Type::List)) {
            value = readList("value", Stored::Cell, 1, depth + 1);
        } else {
            value = readValue("value", static_cast<Stored>(which), 0, depth);
        }
        endElement(name);
        return value;
    }

    std::size_t readCount(bool withItemVersion) {
        const auto count = readNumber<std::size_t>("count");
        if (withItemVersion)
            readNumber<std::size_t>("item_version");
        return count;
    }

    /// What `read` makes of the text of the element `name`, read while the element is open, so that a failure names
    /// it.
    template <class Read>
    auto readElement(const char* name, Read read) {
        std::string text;
        startElement(name);
        load(text);
        auto value = read(std::move(text));
        endElement(name);
        return value;
    }

    /// A text of the object's, or what stands for a value of its, in the code page, as a failure may quote it.
    std::string readText(const char* name) {
        return readElement(name, [this](std::string text) { return inCodePage(std::move(text)); });
    }

    /// A number or a mark of the file's own, as it stands.
    std::string readMark(const char* name) {
        return readElement(name, [](std::string text) { return text; });
    }

    std::string inCodePage(std::string text) {
        if (texts_ == TextsIn::CodePage)
            return text;
        if (isAscii(text)) {
            if (heldWithQuestionMark_ && text.find('?') != std::string::npos)
                heldWithQuestionMark_->push_back({item_, text, text});
            return text;
        }
        std::string held = textFromUtf8(text);
        if (heldWithQuestionMark_ && held.find('?') != std::string::npos)
            heldWithQuestionMark_->push_back({item_, held, charactersOfBookText(std::move(text))});
        return held;
    }

    /// An object's identifier, which a cell must be able to hold. One that is far too long is refused before Boost
    /// copies it, which for a text of 200 MB takes seconds and gigabytes.
    std::string readIdentifier() {
        constexpr const char* name = "ObjectId";
        startElement(name);
        const std::string_view rest = in_.view().substr(static_cast<std::size_t>(in_.tellg()));
        const std::string_view raw = rest.substr(0, rest.find('<'));
        if (raw.size() > maxIdLength * longestEscape)
            failLongIdentifier(raw);
        std::string id;
        load(id);
        endElement(name);
        id = inCodePage(std::move(id));
        if (id.size() > maxIdLength)
            failLongIdentifier(id);
        return id;
    }

    [[noreturn]] void failLongIdentifier(std::string_view id) const {
        constexpr std::size_t shown = 20;
        fail("Error processing item ", item_, ": its ObjectId, which begins '", id.substr(0, shown),
             "', is longer than the ", maxIdLength, " characters that a cell can hold");
    }

    void startElement(const char* name) {
        open_.push_back(name);
        load_start(name);
    }

    /// Boost's own check of the tag reads as far past the end of `name` as the file's tag is longer.
    void endElement(const char* name) {
        load_end(name);
        const std::string_view read = in_.view().substr(0, static_cast<std::size_t>(in_.tellg()));
        const std::string_view tag = read.substr(read.rfind("</") + 2);
        if (tag.substr(0, tag.find_first_of(" \t\r\n>")) != name)
            throw boost::archive::xml_archive_exception(boost::archive::xml_archive_exception::xml_archive_tag_mismatch,
                                                        name);
        open_.pop_back();
    }

    /// 0 or 1.
    bool readFlag(const char* name) {
        return readElement(name, [this](std::string text) {
            text = inCodePage(std::move(text));
            const std::optional<std::size_t> value = numberIn<std::size_t>(text);
            if (!value || *value > 1)
                failUnreadable(text, "TRUE or FALSE");
            return *value == 1;
        });
    }

    /// Boost's own reader knows neither "nan" nor "inf".
    template <class T>
    T readNumber(const char* name) {
        return readElement(name, [this](const std::string& text) { return parseNumber<T>(text); });
    }

    template <class T>
    T parseNumber(const std::string& text) {
        if (const std::optional<T> value = numberIn<T>(text))
            return *value;
        failUnreadable(text, std::is_floating_point_v<T> ? "a number" : "a whole number");
    }

    /// The number that the text spells, between blanks; none for an empty text.
    template <class T>
    static std::optional<T> numberIn(const std::string& text) {
        const std::size_t first = text.find_first_not_of(" \t\r\n+"), last = text.find_last_not_of(" \t\r\n");
        if (first == std::string::npos)
            return std::nullopt;
        T value{};
        const char* const end = text.data() + last + 1;
        const auto [stop, error] = std::from_chars(text.data() + first, end, value);
        if (error != std::errc() || stop != end)
            return std::nullopt;
        return value;
    }

    [[noreturn]] static void failUnreadable(std::string_view text, const char* wanted) {
        throw UnreadableNumber("cannot read the text '" + std::string(text.substr(0, longestQuoted)) +
                               (text.size() > longestQuoted ? "...' as " : "' as ") + wanted);
    }

    void skipElement(const char* name) {
        startElement(name);
        for (int depth = 1; depth > 0; depth += in_.peek() == '/' ? -1 : 1)
            if (!in_.ignore(std::numeric_limits<std::streamsize>::max(), '<').good())
                failInput();
        in_.unget();
        endElement(name);
    }

    std::istringstream& in_;
    ClassTable classes_;
    TextsIn texts_;
    std::vector<HeldWithQuestionMark>* heldWithQuestionMark_;
    std::map<std::uint32_t, boost::shared_ptr<ValueObject>> objectsMet_;
    std::size_t item_ = 0;                ///< The place in the list of the item being read.
    std::optional<std::string> objectId_; ///< Of the object being read, once its identifier is.
    std::vector<const char*> open_;       ///< The elements opened and not yet closed, outermost first.
};

} // namespace

std::string writeObjectList(const ValueObjects& objects, ClassTable classes, TextsIn texts) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << header;
    Writer(out, classes, texts).write(objects);
    if (!out)
        throw archive_exception(archive_exception::output_stream_error);
    return std::move(out).str();
}

ValueObjects readObjectList(std::string xml, ClassTable classes, TextsIn texts,
                            std::vector<HeldWithQuestionMark>* heldWithQuestionMark) {
    const std::size_t start = xml.find_first_not_of(" \t\r\n");
    if (xml.empty())
        fail("it is empty, and so no book");
    if (start == std::string::npos)
        fail("it holds only blanks, and no book");
    // An editor may put one there on saving.
    if (xml.starts_with("\xef\xbb\xbf"))
        fail("it begins with a byte order mark, which no book has: save it without one");
    if (xml[start] != '<')
        fail("it is no XML, and so no book: a book begins with \"<?xml\"");
    const std::size_t size = xml.size();
    std::istringstream in(std::move(xml));
    in.imbue(std::locale::classic());
    std::optional<Reader> reader;
    const auto place = [&] { return reader ? reader->place() : std::string(); };
    try {
        reader.emplace(in, classes, texts, heldWithQuestionMark);
        return reader->read();
    } catch (const SpoiledElement& e) {
        // Outside a field: a count or a mark of the file's own.
        fail(place(), ": ", e.what());
    } catch (const archive_exception& e) {
        if (e.code == archive_exception::input_stream_error && in.eof())
            fail("it ends before its book does, after ", size, " characters: it has been cut short");
        const std::string where = place();
        if (where.empty())
            throw;
        // Boost appends the last error of the system to a stream's failure, whatever that was about.
        if (e.code == archive_exception::input_stream_error)
            fail(where, ": it is not as a book writes it");
        fail(where, ": ", e.what());
    }
}

} // namespace Ravlin
