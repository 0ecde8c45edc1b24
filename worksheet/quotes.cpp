#include "worksheet/declaration.hpp"
#include "zt/quotes/derivedquote.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zto/quotes.hpp"

namespace ZantorAddin {

ZT_CATEGORY(quotes, financial);

// Classes that only their constructor names.
ZT_OBJECT(CompositeQuote, Quote);

ZT_FUNCTION(ztSimpleQuote) = constructor<SimpleQuote>(
    arg<Real>("Value", "quote. Default value = Zantor::Null<Zantor::Real>().").byDefault(nullReal),
    arg<Real>("TickValue", "tick value used for sensitivity analysis."),
    [](Real value, Real) { return boost::make_shared<Zantor::SimpleQuote>(value); });

ZT_FUNCTION(ztCompositeQuote) = constructor<CompositeQuote>(
    arg<Handle<Zantor::Quote>>("Element1", "the first, i.e. x, value in the f(x,y) expression."),
    arg<Handle<Zantor::Quote>>("Element2", "the second, i.e. y, value in the f(x,y) expression."),
    arg<string>("Operator", "the operator to be applied, e.g. + or -."),
    [](const auto& x, const auto& y, const string& operation) {
        ZT_REQUIRE(operation == "+" || operation == "-", "unknow operator " << operation);
        return operation == "+" ? boost::make_shared<Zantor::CompositeQuote>(x, y, std::plus())
                                : boost::make_shared<Zantor::CompositeQuote>(x, y, std::minus());
    });

ZT_FUNCTION(ztRelinkableHandleQuote) = relinkableHandle<Zantor::Quote>(
    "Quote object ID. If omitted, nothing is linked by the RelinkableHandle. Default value = .");

ZT_FUNCTION(ztQuoteValue) = member<Linked<Zantor::Quote>>("Returns the current value of the given Quote object.",
    &Zantor::Quote::value).returningCell();

ZT_FUNCTION(ztQuoteIsValid) = member<Linked<Zantor::Quote>>("Returns TRUE if the given Quote object has a valid value.",
    &Zantor::Quote::isValid);

ZT_FUNCTION(ztSimpleQuoteSetValue) = member<Linked<SimpleQuote, Quote>>(
    "sets a new value to the given SimpleQuote object and returns the difference with the previous value.",
    arg<Real>("Value", "the new value. Default value = Zantor::Null<Zantor::Real>().").byDefault(nullReal),
    &SimpleQuote::setValue).returningCell();

ZT_FUNCTION(ztSimpleQuoteReset) = member<Linked<SimpleQuote, Quote>>(
    "resets the given SimpleQuote object to the uninitialized state.",
    [](SimpleQuote& quote) { quote.setValue(nullReal); }).shownAs("Zantor::SimpleQuote");

ZT_FUNCTION(ztSimpleQuoteSetTickValue) = member<Linked<SimpleQuote, Quote>>(
    "sets the tick value of the given SimpleQuote object.",
    arg<Real>("Value", "the new tick value."),
    &SimpleQuote::setTickValue);

ZT_FUNCTION(ztSimpleQuoteTickValue) = member<Linked<SimpleQuote, Quote>>(
    "returns the tick value of the given SimpleQuote object.",
    &SimpleQuote::tickValue).returningCell();

} // namespace ZantorAddin
