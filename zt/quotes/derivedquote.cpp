#include "zt/quotes/derivedquote.hpp"

#include "zt/errors.hpp"

#include <utility>

namespace Zantor {

namespace {

/// Marks a quote as being asked, for the length of a scope.
class Query {
public:
    explicit Query(bool& inQuery) : inQuery_(inQuery) {
        ZT_REQUIRE(!inQuery_, "quote is defined in terms of itself");
        inQuery_ = true;
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query() { inQuery_ = false; }

private:
    bool& inQuery_;
};

} // namespace

Real DerivedQuote::value() const {
    const Query query(inQuery_);
    return valueImpl();
}

bool DerivedQuote::isValid() const {
    const Query query(inQuery_);
    return isValidImpl();
}

bool givesValue(const Handle<Quote>& quote) {
    if (!quote->isValid())
        return false;
    try {
        quote->value();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

CheckedQuote::CheckedQuote(const Handle<Quote>& quote, std::function<void(Real)> check)
    : quote_(quote), check_(std::move(check)) {
    registerWith(quote_);
}

Real CheckedQuote::valueImpl() const {
    const Real value = quote_->value();
    check_(value);
    return value;
}

CompositeQuote::CompositeQuote(const Handle<Quote>& element1, const Handle<Quote>& element2,
                               std::function<Real(Real, Real)> f)
    : element1_(element1), element2_(element2), f_(std::move(f)) {
    registerWith(element1_);
    registerWith(element2_);
}

namespace {

/// Whether an element may be read: a composite element checks its own elements as it is read, so that a chain of
/// them is read in one pass, and not checked again down to its end before each link.
bool readable(const Handle<Quote>& element) {
    return !element.empty() && (dynamic_cast<const CompositeQuote*>(&*element) || element->isValid());
}

} // namespace

Real CompositeQuote::valueImpl() const {
    try {
        ZT_REQUIRE(readable(element1_) && readable(element2_), "invalid CompositeQuote");
        const Real second = element2_->value();
        return f_(element1_->value(), second);
    } catch (const std::exception&) {
        // Said as the whole check would have said it, before anything was read.
        ZT_REQUIRE(isValidImpl(), "invalid CompositeQuote");
        throw;
    }
}

} // namespace Zantor
