#include "rv/excel/callingrange.hpp"

#include "rv/excel/functioncall.hpp"
#include "rv/excel/rangereference.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <iomanip>
#include <ostream>

namespace Ravlin {

namespace {

constexpr const char* vbaKey = "VBA";
constexpr std::string_view generatedPrefix = "obj";
constexpr std::size_t keyDigits = 5;
constexpr unsigned keyLimit = 1u << (4 * keyDigits);

/// Appends `number` in `base`, up to 16, as `width` digits with leading zeros. Fails for a number that does not fit.
void appendPadded(std::string& text, unsigned number, std::size_t width, unsigned base) {
    text.append(width, '0');
    for (auto digit = text.rbegin(); number != 0; number /= base) {
        if (digit == text.rbegin() + static_cast<std::ptrdiff_t>(width))
            fail("Cannot write a number in ", width, " digits");
        *digit++ = "0123456789abcdef"[number % base];
    }
}

/// Appends the four digits that follow the identifier after an update.
void appendSuffixDigits(std::string& text, int update) {
    appendPadded(text, std::max(update - 1, 0), 4, 10);
}

/// "_" and five lower-case hexadecimal digits.
bool isKey(std::string_view name) {
    return name.size() == keyDigits + 1 && name.front() == '_' &&
           name.find_first_not_of("0123456789abcdef", 1) == std::string_view::npos;
}

/// The number that a key spells; only for one that `isKey`.
std::uint32_t keyNumber(std::string_view key) {
    std::uint32_t number = 0;
    std::from_chars(key.data() + 1, key.data() + key.size(), number, 16);
    return number;
}

/// Excel's answer to `xlfGetName`, without the "="; empty when the name is not defined.
std::string definitionIn(const XLOPER& answer) {
    const std::string_view text = typeOf(answer) == xltypeStr ? textOf(answer) : std::string_view();
    return std::string(text.starts_with('=') ? text.substr(1) : text);
}

/// The cells that a text spells; no reference when there are none.
ExcelOwnedValue cellsAt(std::string_view text) {
    if (text.empty())
        return {};
    const TempValue argument(text);
    return ExcelOwnedValue(xlfTextref, {argument});
}

/// The same in the form of `referenceText`; empty when there are none.
std::string resolve(const std::string& text) {
    const ExcelOwnedValue cells = cellsAt(text);
    return isReference(cells) ? referenceText(cells) : std::string();
}

/// Whether the name stands for cells other than these. Excel may refuse the question for a name that it does not know.
bool namesOtherCells(const std::string& name, const std::string& reference) {
    const TempValue argument(name);
    ExcelOwnedValue answer;
    if (tryCallExcel(xlfGetName, &answer, {argument}) != xlretSuccess)
        return false;
    const std::string cells = resolve(definitionIn(answer));
    return !cells.empty() && cells != reference;
}

std::string bookAndName(const std::string& name, const std::string& reference) {
    return std::string(bookOf(reference)) + '?' + name;
}

} // namespace

CallingRange::CallingRange(std::string_view key, bool ownsName)
    : key_(key.data(), std::min(key.size(), decltype(key_)::static_capacity)), ownsName_(ownsName) {}

bool CallingRange::isCell() const {
    return key() != vbaKey;
}

std::string CallingRange::makeIdStub(const std::string& requestedId, Origin origin) const {
    if (requestedId.empty()) {
        if (!isCell())
            fail("Null string specified for object ID");
        return std::string(generatedPrefix).append(key());
    }
    if (requestedId.find('#') != std::string::npos)
        fail(requestedId, " is an invalid ID: cannot contain ", "#");
    const std::string_view id = requestedId;
    if (CaseInsensitiveEqual()(id.substr(0, generatedPrefix.size()), generatedPrefix) &&
        !(origin == Origin::ValueObject && isKey(id.substr(generatedPrefix.size()))))
        fail(requestedId, " is an invalid ID: cannot start with ", generatedPrefix);
    // The text that a cell shows must name the object again.
    constexpr std::size_t limit = xlMaxTextLength - idSuffixLength;
    if (origin == Origin::Cell && isCell() && id.size() > limit)
        fail("An object ID may have at most ", limit, " characters, to fit a cell with its suffix; this one has ",
             id.size());
    return requestedId;
}

int CallingRange::nextUpdate() {
    if (isCell())
        updateCount_ = updateCount_ % 10000 + 1;
    return updateCount_;
}

std::string CallingRange::suffixId(const std::string& stub, int update) const {
    if (!isCell())
        return stub;
    std::string id;
    id.reserve(stub.size() + idSuffixLength);
    id.append(stub).push_back('#');
    appendSuffixDigits(id, update);
    return id;
}

std::string CallingRange::updateCountText() const {
    std::string digits;
    appendSuffixDigits(digits, updateCount_);
    return digits;
}

std::string CallingRange::rangeReference() const {
    if (!isCell())
        return vbaKey;
    const TempValue name(key());
    return definitionIn(ExcelOwnedValue(xlfGetName, {name}));
}

bool CallingRange::valid() const {
    return !isCell() || isReference(cellsAt(rangeReference()));
}

bool CallingRange::isAt(std::string_view reference) const {
    return resolve(rangeReference()) == reference;
}

void CallingRange::deleteName() const {
    if (ownsName_) {
        const TempValue name(key());
        tryCallExcel(xlfSetName, nullptr, {name});
    }
}

void CallingRange::dump(std::ostream& out, const std::vector<std::string>& residents) const {
    const auto line = [&out](const char* label, const auto& value) { out << label << std::setw(20) << value << '\n'; };
    out << std::left << std::boolalpha;
    line("name: ", key());
    line("reference: ", rangeReference());
    line("valid: ", valid());
    line("update count: ", updateCount_);
    line("resident objects: ", residents.size());
    for (const std::string& stub : residents)
        line("       object ID: ", stub);
    out << '\n';
}

std::optional<CallingRange>* CallingRanges::Keys::slot(std::uint32_t number) {
    const std::size_t page = number / Page::size;
    return page < pages_.size() && pages_[page] ? &pages_[page]->ranges[number % Page::size] : nullptr;
}

CallingRange* CallingRanges::Keys::find(std::string_view key) {
    if (key == vbaKey)
        return vba_ ? &*vba_ : nullptr;
    std::optional<CallingRange>* range = isKey(key) ? slot(keyNumber(key)) : nullptr;
    return range && *range ? &**range : nullptr;
}

CallingRange& CallingRanges::Keys::emplace(std::string_view key, bool ownsName) {
    // A range made in place of another would inherit the hints that lead to where the other stood.
    if (find(key))
        fail("A calling range has the key '", key, "' already");
    if (key == vbaKey)
        return vba_.emplace(key, ownsName);
    if (!isKey(key))
        fail("'", key, "' is no key of a calling range");
    const std::uint32_t number = keyNumber(key);
    const std::size_t pageNumber = number / Page::size;
    if (pages_.size() <= pageNumber)
        pages_.resize(pageNumber + 1);
    std::unique_ptr<Page>& page = pages_[pageNumber];
    if (!page)
        page = std::make_unique<Page>();
    std::optional<CallingRange>& range = page->ranges[number % Page::size];
    ++page->count;
    return range.emplace(key, ownsName);
}

void CallingRanges::Keys::erase(std::string_view key) {
    if (key == vbaKey)
        return vba_.reset();
    const std::uint32_t number = isKey(key) ? keyNumber(key) : keyLimit;
    std::optional<CallingRange>* range = number < keyLimit ? slot(number) : nullptr;
    if (!range || !*range)
        return;
    range->reset();
    std::unique_ptr<Page>& page = pages_[number / Page::size];
    if (--page->count == 0)
        page.reset();
}

void CallingRanges::Keys::clear() {
    pages_.clear();
    vba_.reset();
}

CallingRange& CallingRanges::getCallingRange(FunctionCall& call) {
    if (call.callerType() != CallerType::Cell) {
        CallingRange* vba = byKey_.find(vbaKey);
        return vba ? *vba : byKey_.emplace(vbaKey, false);
    }

    const std::string& reference = call.refStr();
    const std::string name = call.callerName();
    CallingRange* range = name.empty() ? nullptr : find(name, reference);
    if (!range) {
        // A key that an earlier run saved with the workbook is taken up again, so that such names do not pile up.
        range = isKey(name) && !byKey_.contains(name) ? &byKey_.emplace(name, false) : &addNamed(call);
    }
    if (!name.empty() && name != range->key())
        byBookAndName_[bookAndName(name, reference)] = range;
    if (range->lastReference() != reference)
        moveTo(*range, reference);
    return *range;
}

CallingRange* CallingRanges::find(const std::string& name, const std::string& reference) {
    if (CallingRange* found = byKey_.find(name)) {
        // Names belong to their workbook. Under another book's name this is the same formula only if the earlier book
        // is open no more, as after Save As; otherwise it merely carries the same key from an earlier run.
        const std::string_view earlier = found->lastReference();
        if (bookOf(earlier) == bookOf(reference) || !isReference(cellsAt(earlier)))
            return found;
    }
    if (!byBookAndName_.empty()) {
        const auto found = byBookAndName_.find(bookAndName(name, reference));
        if (found != byBookAndName_.end() && found->second->isAt(reference))
            return found->second;
    }
    const auto found = byReference_.find(reference);
    return found != byReference_.end() && found->second->isAt(reference) ? found->second : nullptr;
}

CallingRange& CallingRanges::addNamed(FunctionCall& call) {
    // Keys of earlier runs live on in workbooks, and in the identifiers of loaded objects.
    const auto inUse = [&](const std::string& key) {
        return byKey_.contains(key) || Repository::instance().objectExists(std::string(generatedPrefix) + key) ||
               namesOtherCells(key, call.refStr());
    };
    std::string key;
    do {
        if (keyCount_ == keyLimit)
            fail("CallingRange::getKeyCount() : max key value exceeded");
        key = '_';
        appendPadded(key, keyCount_++, keyDigits, 16);
    } while (inUse(key));

    const TempValue name(key);
    const ExcelOwnedValue answer(xlfSetName, {name, call.callerReference()});
    if (typeOf(answer) != xltypeBool || !answer.value.boolean)
        fail("Error on call to xlfSetName");
    return byKey_.emplace(key, true);
}

void CallingRanges::moveTo(CallingRange& range, std::string_view reference) {
    // The entry under the earlier place goes, whichever range it leads to now, and so does that under the new place.
    byReference_.erase(range.lastReference());
    byReference_.erase(reference);
    range.lastReference_.assign(reference.begin(), reference.end());
    byReference_.emplace(range.lastReference(), &range);
}

std::vector<const CallingRange*> CallingRanges::all() const {
    std::vector<const CallingRange*> ranges;
    byKey_.forEach([&ranges](const CallingRange& range) { ranges.push_back(&range); });
    std::ranges::sort(ranges, {}, &CallingRange::key);
    return ranges;
}

void CallingRanges::drop(const CallingRange& range) {
    range.deleteName();
    byReference_.erase(range.lastReference());
    std::erase_if(byBookAndName_, [&range](const auto& hint) { return hint.second == &range; });
    byKey_.erase(range.key());
}

void CallingRanges::clear() {
    byKey_.forEach([](const CallingRange& range) { range.deleteName(); });
    byReference_.clear();
    byBookAndName_.clear();
    byKey_.clear();
}

} // namespace Ravlin
