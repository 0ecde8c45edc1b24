/*
 * Offers worksheet functions that make quotes, read and change them, and measure how prices
 * respond when quotes are shifted. Derived quotes mostly take other quotes as handles, so they can
 * be chained. A null number means no value: it leaves a simple quote invalid, resets an existing
 * one, and as a guess asks for an approximated start. For the sensitivities, shiftable narrows
 * general quotes to simple ones, bucketAnalysis moves them, and deltas keeps the part that the
 * sheet receives.
 */
#include "worksheet/declaration.hpp"
#include "worksheet/checks.hpp"
#include "zt/experimental/risk/sensitivityanalysis.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/instruments/instrument.hpp"
#include "zt/instruments/option.hpp"
#include "zt/quotes/derivedquote.hpp"
#include "zt/quotes/futuresconvadjustmentquote.hpp"
#include "zt/quotes/impliedstddevquote.hpp"
#include "zt/quotes/indexquotes.hpp"
#include "zt/quotes/nonnegativequote.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zto/indexes.hpp"
#include "zto/instruments.hpp"
#include "zto/quotes.hpp"

namespace ZantorAddin {

ZT_CATEGORY(quotes, financial);

// Classes that only this category names.
ZT_OBJECT(CompositeQuote, Quote);
ZT_OBJECT(EurodollarFuturesImpliedStdDevQuote, Quote);
ZT_OBJECT(ForwardSwapQuote, Quote);
ZT_OBJECT(ForwardValueQuote, Quote);
ZT_OBJECT(FuturesConvAdjustmentQuote, Quote);
ZT_OBJECT(ImpliedStdDevQuote, Quote);
ZT_OBJECT(LastFixingQuote, Quote);

namespace {

using QuoteHandle = Handle<Zantor::Quote>;
using Zantor::SensitivityAnalysis;

// Shared by the forward value quote and the futures convexity adjustment quote.
constexpr auto iborIndex = arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "floating IborIndex object ID.");
constexpr auto atmForward = arg<QuoteHandle>("AtmForwardValue", "underlying asset at-the-money forward value.");
constexpr auto strike = arg<Real>("Strike", "option strike.");
/// The evaluations of the search of an implied standard deviation quote.
constexpr Zantor::Natural blackInversionEvaluations = 100;
// The sign is checked when the quote is made. The upper end of the range is not known here, and is
// left to Checks::refuseGuess, which both implied deviation quotes receive.
constexpr auto guess = arg<Real>("Guess",
    "implied volatility guess. Default value = Zantor::Null<Zantor::Real>().")
    .byDefault(nullReal)
    .omittedMeaning("one approximated from the option's price, and later the quote's last value")
    .checkedBy(&Checks::notNegative);

// These are the quotes whose response is measured, not the ones that are shifted.
constexpr auto parameters = arg<vector<QuoteHandle>>("Parameters", "parameters vector.");
// On a rate the default is one basis point: a quote of 0.03 moves to 0.0301 and, under the
// centered scheme, also to 0.0299.
constexpr auto shift = arg<Real>("Shift", "shift. Default value = 0.0001.").byDefault(0.0001);
// The default is written as text, in the spelling a user would type, though the functions receive
// the enumeration.
constexpr auto scheme = arg<SensitivityAnalysis>("SensitivityAnalysis",
    "SensitivityAnalysis type. Default value = Centered.").byDefault("Centered");

/// The present target as a simple quote; an empty handle for a quote of another kind, which cannot be shifted.
Handle<Zantor::SimpleQuote> shiftable(const QuoteHandle& quote) {
    // The link is read at this moment, so a handle relinked afterwards is not followed. That suits
    // the callers, which use the result within a single call.
    return Handle(boost::dynamic_pointer_cast<Zantor::SimpleQuote>(quote.currentLink()));
}

// Calls itself for nested lists, so a matrix is handled row by row down to the single quote. A
// quote that cannot be shifted still takes its place as an empty handle, which keeps positions
// equal to those of the input. The overload for one quote has to be declared above this template,
// or the call on an element would not find it.
template <class T>
auto shiftable(const vector<T>& quotes) {
    vector<decltype(shiftable(T()))> result;
    for (const T& quote : quotes)
        result.push_back(shiftable(quote));
    return result;
}

// Ends the recursion of the template below: of a whole sensitivity just the delta goes to the
// sheet.
Real deltas(const Zantor::Sensitivity& sensitivity) {
    return sensitivity.delta;
}

// Mirrors shiftable on the way out: a vector gives a vector and a matrix a matrix, so 2 rows of 3
// sensitivities become 2 rows of 3 deltas. It also needs the overload for a single element
// declared before it.
template <class T>
auto deltas(const vector<T>& sensitivities) {
    vector<decltype(deltas(T()))> result;
    for (const T& sensitivity : sensitivities)
        result.push_back(deltas(sensitivity));
    return result;
}

/// A tick is a size, which cannot be negative.
void requireTickValue(Real tick) {
    Zantor::requireNonNegative(tick, "tick value");
}

// Argument checks receive the value as std::any, and the cast throws if it holds something other
// than a string, so this check fits string arguments alone. An operator such as * is refused with
// its own text in the message.
void requireSign(const std::any& operation) {
    const auto& text = std::any_cast<const string&>(operation);
    ZT_REQUIRE(text == "+" || text == "-", "'" << text << "' must be + or -");
}

// Adapts requireTickValue to the form that checkedBy expects; ztSimpleQuoteSetTickValue already
// has a number and calls requireTickValue directly.
void requireTypedTickValue(const std::any& tick) {
    requireTickValue(std::any_cast<Real>(tick));
}

} // namespace

// Simple quotes, and what all quotes answer

ZT_FUNCTION(ztSimpleQuote) = constructor<SimpleQuote>(
    arg<Real>("Value", "quote. Default value = Zantor::Null<Zantor::Real>().")
        .byDefault(nullReal)
        .omittedMeaning("no value: the quote is not valid until ztSimpleQuoteSetValue gives it one"),
    arg<Real>("TickValue", "tick value used for sensitivity analysis.").byDefault(0).checkedBy(&requireTypedTickValue),
    [](Real value, Real) { return boost::make_shared<Zantor::SimpleQuote>(value); });

// The elements are handles, so the composite follows its two quotes: with x at 3 and y at 1 it is
// worth 4 for + and 2 for -.
ZT_FUNCTION(ztCompositeQuote) = constructor<CompositeQuote>(
    arg<QuoteHandle>("Element1", "the first, i.e. x, value in the f(x,y) expression."),
    arg<QuoteHandle>("Element2", "the second, i.e. y, value in the f(x,y) expression."),
    arg<string>("Operator", "the operator to be applied, e.g. + or -.").checkedBy(&requireSign),
    [](const auto& x, const auto& y, const string& operation) {
        // Whatever is not + is taken as -, which holds because requireSign has let nothing else
        // through. A further operator needs a change in both places.
        return operation == "+" ? boost::make_shared<Zantor::CompositeQuote>(x, y, std::plus())
                                : boost::make_shared<Zantor::CompositeQuote>(x, y, std::minus());
    });

// Quotes built on the handle refer to the handle and not to what it links, so pointing it at
// another quote redirects them without making them again.
ZT_FUNCTION(ztRelinkableHandleQuote) = relinkableHandle<Zantor::Quote>(
    "Quote object ID. If omitted, nothing is linked by the RelinkableHandle. Default value = .");

ZT_FUNCTION(ztQuoteValue) = member<Linked<Zantor::Quote>>("Returns the current value of the given Quote object.",
    [](const Zantor::Quote& quote) {
        // Tested before the value is read, so that a quote without one, such as a simple quote
        // just reset, is reported under the argument's name.
        ZT_REQUIRE(quote.isValid(), "argument 'ObjectId': the quote has no value");
        return quote.value();
    }).returningCell();

// Lets a sheet ask first: for a quote without a value this answers FALSE, where ztQuoteValue
// fails.
ZT_FUNCTION(ztQuoteIsValid) = member<Linked<Zantor::Quote>>("Returns TRUE if the given Quote object has a valid value.",
    &Zantor::Quote::isValid);

// Moving a quote from 100 to 101.5 answers 1.5. An omitted value reaches setValue as null, by the
// same path as a number, and that is what resets the quote.
ZT_FUNCTION(ztSimpleQuoteSetValue) = member<Linked<SimpleQuote, Quote>>(
    "sets a new value to the given SimpleQuote object and returns the difference with the previous value.",
    arg<Real>("Value", "the new value. Omitted, blank or #N/A, it resets the quote to the uninitialized state, as "
                       "ztSimpleQuoteReset does, and the call answers #N/A.")
        .byDefault(nullReal)
        .omittedMeaning("the quote is reset, and the call answers #N/A"),
    &SimpleQuote::setValue).returningCell();

// Sends the same null through setValue as an omitted value does in ztSimpleQuoteSetValue, but
// drops the difference, so the call has no number to answer.
ZT_FUNCTION(ztSimpleQuoteReset) = member<Linked<SimpleQuote, Quote>>(
    "resets the given SimpleQuote object to the uninitialized state.",
    [](SimpleQuote& quote) { quote.setValue(nullReal); }).shownAs("Zantor::SimpleQuote");

ZT_FUNCTION(ztSimpleQuoteSetTickValue) = member<Linked<SimpleQuote, Quote>>(
    "sets the tick value of the given SimpleQuote object.",
    arg<Real>("Value", "the new tick value."),
    [](SimpleQuote& quote, Real tick) {
        // Checked before the assignment, so a negative tick is refused and the quote keeps the
        // tick it had. The argument carries no check of its own, unlike TickValue in the
        // constructor.
        requireTickValue(tick);
        quote.setTickValue(tick);
    });

ZT_FUNCTION(ztSimpleQuoteTickValue) = member<Linked<SimpleQuote, Quote>>(
    "returns the tick value of the given SimpleQuote object.",
    &SimpleQuote::tickValue).returningCell();

// Quotes derived from indexes and option prices

ZT_FUNCTION(ztLastFixingQuote) = constructor<LastFixingQuote>(
    arg<shared_ptr<Zantor::Index>>("Index", "Index object ID."));

// Tells how old the value is that ztQuoteValue returns for the same quote.
ZT_FUNCTION(ztLastFixingQuoteReferenceDate) = member<Linked<Zantor::LastFixingQuote, Quote>>(
    "Return the date of the last fixing",
    &Zantor::LastFixingQuote::referenceDate);

ZT_FUNCTION(ztForwardValueQuote) = constructor<ForwardValueQuote>(
    iborIndex,
    arg<Date>("FixingDate", "Fixing Date."),
    [](const shared_ptr<Zantor::IborIndex>& index, Date fixingDate) {
        // A day on which the index does not fix stays one, and every reading of the quote would fail on it.
        requireFixingDate(*index, fixingDate, "FixingDate");
        // Reached just with a date that requireFixingDate has accepted for this very index.
        return boost::make_shared<Zantor::ForwardValueQuote>(index, fixingDate);
    });

// The spread is a handle, so it may change after the quote is made, while the forward start is
// fixed. The start counts forward from the present, hence 0D is the least accepted.
ZT_FUNCTION(ztForwardSwapQuote) = constructor<ForwardSwapQuote>(
    arg<shared_ptr<Zantor::SwapIndex>>("SwapIndex", "floating SwapIndex object ID."),
    arg<QuoteHandle>("Spread", "floating leg spread."),
    arg<Period>("ForwardStart", "forward start period. Default value = 0D, no forward start.")
        .byDefault("0D")
        .checkedBy(&Checks::notNegativePeriod));

// In an IMM code the letter is the month and the digit the last one of the year: H9 is March of a
// year ending in 9, and so comes round every ten years. The volatility must not be negative, but
// the mean reversion goes unchecked, as the Hull-White model is defined for a negative one too.
ZT_FUNCTION(ztFuturesConvAdjustmentQuote) = constructor<FuturesConvAdjustmentQuote>(
    iborIndex,
    arg<string>("ImmCode", "futures IMM code (e.g. H9).").checkedBy(&Checks::immCode),
    arg<QuoteHandle>("FuturesQuote", "futures quote."),
    arg<QuoteHandle>("Volatility", "HullWhite volatility.").checkedBy(&Checks::notNegative),
    arg<QuoteHandle>("MeanReversion", "HullWhite mean reversion."),
    [](const shared_ptr<Zantor::IborIndex>& index, const string& immCode, const QuoteHandle& futures,
       const QuoteHandle& volatility, const QuoteHandle& meanReversion) {
        return boost::make_shared<Zantor::FuturesConvAdjustmentQuote>(
            index, immCode, futures, volatility, meanReversion);
    });

// This function and the three after it return what the adjustment is worked out from; the
// adjustment itself is the quote's value, read with ztQuoteValue.
ZT_FUNCTION(ztFuturesConvAdjustmentQuoteFuturesValue) = member<Linked<Zantor::FuturesConvAdjustmentQuote, Quote>>(
    "Return the value of futures underlying.",
    &Zantor::FuturesConvAdjustmentQuote::futuresValue).returningCell();

ZT_FUNCTION(ztFuturesConvAdjustmentQuoteImmDate) = member<Linked<Zantor::FuturesConvAdjustmentQuote, Quote>>(
    "Return the IMM date of futures.",
    &Zantor::FuturesConvAdjustmentQuote::immDate);

ZT_FUNCTION(ztFuturesConvAdjustmentQuoteMeanReversion) = member<Linked<Zantor::FuturesConvAdjustmentQuote, Quote>>(
    "Return the value of HW mean reversion.",
    &Zantor::FuturesConvAdjustmentQuote::meanReversion).returningCell();

ZT_FUNCTION(ztFuturesConvAdjustmentQuoteVolatility) = member<Linked<Zantor::FuturesConvAdjustmentQuote, Quote>>(
    "Return the value of HW volatility.",
    &Zantor::FuturesConvAdjustmentQuote::volatility).returningCell();

// A Guess outside the range searched is refused where the quote is read, and only while the search starts from it:
// a price at an end of the range answers whatever the guess.

ZT_FUNCTION(ztImpliedStdDevQuote) = constructor<ImpliedStdDevQuote>(
    arg<Zantor::Option::Type>("OptionType", "option type (i.e. Call or Put)."),
    atmForward,
    arg<QuoteHandle>("OptionPrice", "option price."),
    strike, guess,
    arg<Real>("Accuracy", "iv accuracy. Default value = 1e-6.")
        .byDefault(1e-6)
        .checkedBy(&Checks::searchAccuracy),
    [](Zantor::Option::Type type, const QuoteHandle& forward, const QuoteHandle& price, Real strike, Real guess,
       Real accuracy) {
        // Making the quote does not yet search. The limit of evaluations and the callback that
        // refuses a guess are stored for the time when the value is read. That value is a standard
        // deviation over the option's whole life and not a yearly volatility: 0.40 over four years
        // is 0.20 a year.
        return boost::make_shared<Zantor::ImpliedStdDevQuote>(type, forward, price, strike, guess, accuracy,
                                                              blackInversionEvaluations, &Checks::refuseGuess);
    });

// Takes no option type, since it is given both a call and a put price for the one strike.
ZT_FUNCTION(ztEurodollarFuturesImpliedStdDevQuote) = constructor<EurodollarFuturesImpliedStdDevQuote>(
    atmForward,
    arg<QuoteHandle>("CallPrice", "call option price."),
    arg<QuoteHandle>("PutPrice", "put option price."),
    strike, guess,
    arg<Real>("Accuracy", "standard deviation accuracy. Default value = 1e-6.")
        .byDefault(1e-6)
        .checkedBy(&Checks::searchAccuracy),
    [](const QuoteHandle& forward, const QuoteHandle& call, const QuoteHandle& put, Real strike, Real guess,
       Real accuracy) {
        // Passes the same limit and the same refusal of a guess as ztImpliedStdDevQuote, so both
        // searches obey one set of rules.
        return boost::make_shared<Zantor::EurodollarFuturesImpliedStdDevQuote>(
            forward, call, put, strike, guess, accuracy, blackInversionEvaluations, &Checks::refuseGuess);
    });

// Sensitivities

ZT_FUNCTION(ztBucketAnalysis) = function(
    "delta NPV bucket sensitivity analysis for a (single/vector/matrix) SimpleQuote.",
    arg<vector<vector<QuoteHandle>>>("SimpleQuote", "simple quotes.")
        .checkedBy(&Checks::nonEmpty<vector<vector<QuoteHandle>>>),
    arg<vector<shared_ptr<Zantor::Instrument>>>("Instruments", "instruments.")
        .checkedBy(&Checks::nonEmpty<vector<shared_ptr<Zantor::Instrument>>>),
    arg<vector<Real>>("Quantities", "quantities."),
    shift, scheme,
    [](const auto& quotes, const auto& instruments, const auto& quantities, Real h, SensitivityAnalysis type) {
        // The work runs from the inside out: quotes narrowed to simple ones, shifted by h under
        // the chosen scheme, then cut down to deltas. Rows and columns are kept by both helpers,
        // so each delta can be matched to its quote by position.
        return deltas(bucketAnalysis(shiftable(quotes), instruments, quantities, h, type));
    });

// The argument is typed as a simple quote from the start, so the call needs no shiftable, and a
// single quote gives one delta for each parameter.
ZT_FUNCTION(ztBucketAnalysisDelta) = function("Parameters' bucket analysis delta for a single SimpleQuote.",
    arg<Handle<Zantor::SimpleQuote>>("SimpleQuote", "simple quote."),
    parameters, shift, scheme,
    [](const auto& quote, const auto& targets, Real h, SensitivityAnalysis type) {
        return deltas(bucketAnalysis(quote, targets, h, type));
    });

ZT_FUNCTION(ztBucketAnalysisDelta2) = function("Parameters' bucket analysis delta for a SimpleQuote vector.",
    arg<vector<QuoteHandle>>("SimpleQuote", "simple quote."),
    parameters, shift, scheme,
    [](const auto& quotes, const auto& targets, Real h, SensitivityAnalysis type) {
        // The quotes come as general handles here, so they are narrowed first; one of another kind
        // reaches bucketAnalysis as an empty handle.
        return deltas(bucketAnalysis(shiftable(quotes), targets, h, type));
    });

} // namespace ZantorAddin
