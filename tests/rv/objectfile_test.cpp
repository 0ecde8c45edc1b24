/*
 * Checks that value objects become the XML of a boost serialization archive and come back from it
 * unchanged. The fixture supplies two object classes and a table that finds them by the class
 * number in the file. Tests compare the written text, read it back, and then spoil a good text in
 * one place at a time to see which error the reader gives. The good text comes from the writer
 * itself or from the literal below, so a change of format shows up in both directions.
 */
#include "rv/objectfile.hpp"
#include "tests/support/expectations.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ravlin {
namespace {

using List = property_t::List;
using ::testing::HasSubstr;
using Testing::replaced;

// Compared byte for byte with the writer's output, so tabs, attribute order and the final line end
// all count.
const std::string groupFile = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<!DOCTYPE boost_serialization>
<boost_serialization signature="serialization::archive" version="9">
<object_list class_id="1" tracking_level="1" version="0" object_id="_0">
	<count>1</count>
	<item_version>1</item_version>
	<item class_id="0" tracking_level="0" version="1">
		<px class_id="2" tracking_level="1" version="0" object_id="_1">
			<ObjectId>g1</ObjectId>
			<ClassName>rvGroup</ClassName>
			<ObjectIdList class_id="242" tracking_level="0" version="0">
				<count>2</count>
				<item_version>0</item_version>
				<item>a</item>
				<item>b</item>
			</ObjectIdList>
			<Permanent>0</Permanent>
			<UserProperties class_id="243" tracking_level="0" version="0">
				<count>0</count>
				<item_version>0</item_version>
			</UserProperties>
		</px>
	</item>
</object_list>
</boost_serialization>
)";

class ObjectFile : public ::testing::Test {
protected:
    // The position in the table is the class_id in the file: group is written as class_id="2" and
    // mixed as class_id="241".
    ObjectFile() {
        classes[2] = &group;
        classes[241] = &mixed;
    }

    static auto make(const ValueObjectClass& objectClass, const char* id, List values) {
        return ValueObject::make(objectClass, id, values, false);
    }

    /// One field of each shape.
    ValueObjects mixedObjects() const {
        constexpr double infinity = std::numeric_limits<double>::infinity();
        // Values that are easily lost: 0.1 has no exact binary form, 1e-320 is below the normal
        // range of a double, and the identifier holds the XML special characters and a byte that
        // is not valid UTF-8 by itself. The cells nest a list within a row and hold an empty
        // value.
        const auto first = make(mixed, "m<&>\"'\xE9",
                                {List{0.1, 1.0, -infinity, 1e-320}, List{true, false}, -7,
                                 List{List{property_t(), "x"}, List{2, List{true, 2.5}}}});
        // The outer spaces and the empty string must survive reading, so the reader may not trim
        // text.
        first->setProperty("Note", List{"  kept  ", ""});
        // Empty lists must come back as lists with no items, and a second object of the same class
        // makes the writer refer back to the class.
        return {first, make(mixed, "second", {List{}, List{}, 0, List{}})};
    }

    ValueObjectClass group{"rvGroup", {{"ObjectIdList", Stored::Text, 1, Precedent::Never}}, {}};
    // The number after the stored kind is the depth of the value: 0 for a single one, 1 for a
    // list, 2 for a list of rows.
    ValueObjectClass mixed{"mixed",
                           {{"Reals", Stored::Real, 1, Precedent::Never},
                            {"Flags", Stored::Flag, 1, Precedent::Never},
                            {"Integer", Stored::Integer, 0, Precedent::Never},
                            {"Cells", Stored::Cell, 2, Precedent::Never}},
                           {}};
    // All 242 entries start as null, and those that the constructor leaves so count as
    // unregistered. 241 is the last valid class_id.
    std::vector<const ValueObjectClass*> classes = std::vector<const ValueObjectClass*>(242);
};

TEST_F(ObjectFile, HasTheExactTextOfArchiveVersion9) {
    EXPECT_EQ(writeObjectList({make(group, "g1", {List{"a", "b"}})}, classes), groupFile);

    const std::string xml = writeObjectList(mixedObjects(), classes);
    // Seventeen significant digits are enough for any double to read back as the same one; a whole
    // number is written without a point.
    EXPECT_THAT(xml, HasSubstr("<item>0.10000000000000001</item>\n\t\t\t\t<item>1</item>\n\t\t\t\t<item>-inf</item>"));
    EXPECT_THAT(xml, HasSubstr("<Flags>\n\t\t\t\t<count>2</count>\n\t\t\t\t<item>1</item>"));
    // Only the first object of a class declares it with class_id; the next refers to it. The list
    // is _0 and the first object _1, so the second is _2.
    EXPECT_THAT(xml, HasSubstr("<item>\n\t\t<px class_id_reference=\"241\" object_id=\"_2\">"));
}

TEST_F(ObjectFile, ReadsBackEveryValueExactly) {
    const ValueObjects written = mixedObjects();
    const std::string xml = writeObjectList(written, classes);
    const ValueObjects read = readObjectList(xml, classes);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->objectId(), written[0]->objectId());
    EXPECT_TRUE(std::ranges::equal(read[0]->values(), written[0]->values()));
    EXPECT_TRUE(read[0]->userProperties() == written[0]->userProperties());
    // Writing again what was read must give the same text, which also covers the second object.
    EXPECT_EQ(writeObjectList(read, classes), xml);

    // NaN is unequal to itself and would fail the comparison above, so it is put in place of -inf,
    // the third of Reals, and tested alone.
    const auto withNan = readObjectList(replaced(xml, "-inf", "nan"), classes);
    EXPECT_TRUE(std::isnan(withNan[0]->values()[0].get<List>()[2].get<double>()));
}

TEST_F(ObjectFile, ReadsTheOldSharedPointerAndWindowsLineEnds) {
    // At item version 0 a pn element follows px. The reader must pass over it, and the writer then
    // gives the present form.
    std::string xml = replaced(groupFile, R"(tracking_level="0" version="1")", R"(tracking_level="0" version="0")");
    xml = replaced(xml, "</px>\n", "</px>\r\n<pn><pi class_id=\"9\"><ptr></ptr><n>1</n></pi></pn>\r\n");
    EXPECT_EQ(writeObjectList(readObjectList(xml, classes), classes), groupFile);
}

TEST_F(ObjectFile, FailsCleanlyWhereverItIsCut) {
    const std::string xml = writeObjectList(mixedObjects(), classes);
    // The longest cut drops the final line end and the > before it. Dropping the line end alone is
    // left out, as the document would still be whole.
    for (std::size_t size = 0; size + 1 < xml.size(); ++size)
        EXPECT_THROW(readObjectList(xml.substr(0, size), classes), std::exception) << size;
}

TEST_F(ObjectFile, RefusesWhatNoWriterProduces) {
    const std::string xml = writeObjectList(mixedObjects(), classes);
    // Opens 100,000 lists, each inside the one before, and closes none. The reader has to stop at
    // its limit of depth, before it meets the missing end tags or runs out of stack.
    std::string nested;
    for (int level = 0; level < 100'000; ++level)
        nested += "<which>5</which><value><count>1</count><item_version>0</item_version><item>";

    // Each case spoils one place in a good text. Of the class numbers, 242 is one past the table,
    // 1 is a null entry and -1 must not be turned into an index. The count of 4000000000000 is
    // followed by only four items, so the error is expected at the item that is not there.
    // 2147483648 is one more than a 32-bit signed integer holds.
    const struct {
        std::string from, to, message;
    } cases[] = {
        {"serialization::archive", "something::else", "invalid signature"},
        {"class_id=\"241\"", "class_id=\"242\"", "unregistered class"},
        {"class_id=\"241\"", "class_id=\"1\"", "unregistered class"},
        {"class_id=\"241\"", "class_id=\"-1\"", "unregistered class"},
        {"<which>0", "<which>6", "unsupported version"},
        {"<which>0", "<which>-1", "unsupported version"},
        // A spoiled element names its place.
        {"<count>4", "<count>4000000000000",
         "object 'm<&>\"'\xE9': element 'Reals/item': it is not as a book writes it"},
        // A value that its element does not spell names the item, its object and the field.
        {"<Integer>-7", "<Integer>2147483648",
         "Error processing item 0: object 'm<&>\"'\xE9': argument 'Integer': cannot read the "
         "text '2147483648' as a whole number"},
        {"<count>2</count>\n\t\t\t\t<item>1</item>", "<count>2</count>\n\t\t\t\t<item>2</item>",
         "argument 'Flags': cannot read the text '2' as TRUE or FALSE"},
        {"<count>2</count>\n\t\t\t\t<item>1</item>", "<count>2</count>\n\t\t\t\t<item></item>",
         "argument 'Flags': cannot read the text '' as TRUE or FALSE"},
        {"></value>", ">-1</value>", "argument 'Cells': cannot read the text '-1' as nothing"},
        {"</Integer>", "</Other>", "XML start/end tag mismatch"},
        {"</Integer>", "</" + std::string(1'000'000, 'x') + ">", "XML start/end tag mismatch"},
        {"<which>0", nested, "element 'Cells/item/item/.../value/item/value': it nests values deeper than a book does"},
        {"<Permanent>0", "<Permanent>2", "object 'm<&>\"'\xE9': element 'Permanent': cannot read the text '2' as TRUE"},
        {"<count>2</count>\n\t<item_version>", "<count>x</count>\n\t<item_version>",
         "element 'object_list/count': cannot read the text 'x' as a whole number"},
    };
    // The label is cut to 40 characters because two of the replacements run to a million
    // characters or more.
    for (const auto& [from, to, message] : cases)
        EXPECT_FAILS(readObjectList(replaced(xml, from, to), classes), message) << to.substr(0, 40);
}

} // namespace
} // namespace Ravlin
