/*
 * Measures how values react to market quotes by moving each quote, reading the values again and
 * taking finite differences. The `bucketAnalysis` functions read the reference values while the
 * quotes are unmoved, then have `finiteDifferences` shift one valid quote at a time. That function
 * writes to the live quote and puts the old level back before it returns or throws, so every quote
 * is measured against the same starting state. The targets are either the total value of a set of
 * instruments or the values of other quotes.
 */
#include "zt/experimental/risk/sensitivityanalysis.hpp"

#include "common/prefetchahead.hpp"
#include "zt/errors.hpp"
#include "zt/instruments/instrument.hpp"

#include <algorithm>
#include <functional>

namespace Zantor {

namespace {

using Values = std::vector<Real>;

/// Reads the targets at the current quotes.
using Revaluation = std::function<Values()>;

// Stands for a sensitivity that could not be measured, which keeps it distinct from a measured
// zero.
constexpr Sensitivity unknown{nullReal, nullReal};

// The shift is a divisor in both schemes, so zero is refused; a negative shift is accepted.
void checkScheme(Real shift, SensitivityAnalysis scheme) {
    ZT_REQUIRE(shift != 0.0, "zero shift not allowed");
    ZT_REQUIRE(scheme == OneSide || scheme == Centered,
               "unknown SensitivityAnalysis (" << static_cast<Integer>(scheme) << ")");
}

/// The sensitivities of the targets whose values are now `reference`, which is null for a target to be left out.
std::vector<Sensitivity> finiteDifferences(SimpleQuote& quote, Real h, SensitivityAnalysis scheme,
                                           const Values& reference, const Revaluation& revalue) {
    // The saved level is written back as it was, since adding and subtracting `h` could leave a
    // rounding error in the quote.
    const Real level = quote.value();
    Values up;
    Values down;
    try {
        quote.setValue(level + h);
        up = revalue();
        if (scheme == Centered) {
            quote.setValue(level - h);
            down = revalue();
        }
    } catch (...) {
        // The quote is shared with other users, so a failed revaluation must not leave it shifted.
        quote.setValue(level);
        throw;
    }
    quote.setValue(level);

    // Starting from `unknown` leaves left-out targets null, and leaves the second derivative null
    // in the one-sided scheme, which sets only `delta`.
    std::vector<Sensitivity> result(reference.size(), unknown);
    for (Size i = 0; i < reference.size(); ++i) {
        if (reference[i] == nullReal)
            continue;
        // For a target x² at x = 3 with h = 0.1, the centered values 9.61 and 8.41 give 1.2 / 0.2
        // = 6 and (9.61 - 18 + 8.41) / 0.01 = 2. The one-sided scheme gives (9.61 - 9) / 0.1 =
        // 6.1; `down` is then empty and must not be read.
        if (scheme == Centered)
            result[i] = {(up[i] - down[i]) / (h * 2.0), (up[i] - 2.0 * reference[i] + down[i]) / (h * h)};
        else
            result[i].delta = (up[i] - reference[i]) / h;
    }
    return result;
}

// An invalid quote yields null and keeps its place, so positions still match `parameters`.
Values currentValues(const std::vector<Handle<Quote>>& parameters) {
    Values values;
    for (const auto& parameter : parameters)
        values.push_back(parameter->isValid() ? parameter->value() : nullReal);
    return values;
}

std::vector<Sensitivity> parameterSensitivities(SimpleQuote& quote, const std::vector<Handle<Quote>>& parameters,
                                                const Values& reference, Real shift, SensitivityAnalysis scheme) {
    return finiteDifferences(quote, shift, scheme, reference, [&] {
        // Copying the reference keeps the nulls in place, so a parameter that was invalid at the
        // start is not asked for its value.
        Values values = reference;
        for (Size i = 0; i < values.size(); ++i)
            if (values[i] != nullReal)
                values[i] = parameters[i]->value();
        return values;
    });
}

} // namespace

Real aggregateNPV(const std::vector<boost::shared_ptr<Instrument>>& instruments, const std::vector<Real>& quantities) {
    // No quantities, or a single 1.0, means weight one for any number of instruments. For two
    // instruments {1.0} is accepted, while {2.0} fails as a mismatch.
    const bool unweighted = quantities.empty() || (quantities.size() == 1 && quantities.front() == 1.0);
    ZT_REQUIRE(unweighted || quantities.size() == instruments.size(), "dimension mismatch between instruments ("
                                                                          << instruments.size() << ") and quantities ("
                                                                          << quantities.size() << ")");
    Real total = 0.0;
    Size i = 0;
    // The index `i` advances with each call, so `add` must run exactly once per instrument and in
    // list order, or quantities pair with the wrong instruments.
    const auto add = [&](const boost::shared_ptr<Instrument>& instrument) {
        total += (unweighted ? 1.0 : quantities[i++]) * instrument->NPV();
    };
    // Short lists take a plain loop; the total is formed by the same `add` either way.
    if (instruments.size() < Common::askedAheadFrom) {
        std::ranges::for_each(instruments, add);
        return total;
    }
    // Each instrument's memory is asked for ahead of its turn, through the chain that its class made known; other
    // instruments are asked for their own bytes only.
    Common::forEachPrefetchingAhead(instruments, Common::ChainsAhead<Instrument>::of, add);
    return total;
}

// Returns one entry per quote in the shape of `quotes`. An invalid quote keeps the initial zeros
// here, whereas the overloads for parameters give null.
std::vector<std::vector<Sensitivity>> bucketAnalysis(const std::vector<std::vector<Handle<SimpleQuote>>>& quotes,
                                                     const std::vector<boost::shared_ptr<Instrument>>& instruments,
                                                     const std::vector<Real>& quantities, Real shift,
                                                     SensitivityAnalysis scheme) {
    ZT_REQUIRE(!quotes.empty(), "empty SimpleQuote range");
    std::vector<std::vector<Sensitivity>> result;
    for (const auto& row : quotes)
        result.emplace_back(row.size(), Sensitivity{0.0, 0.0});
    // With no instruments the zeros are returned before the shift and scheme are checked, so
    // unsuitable ones go unreported.
    if (instruments.empty())
        return result;

    // The whole portfolio is a single target, hence the one-element vector and the `front` taken
    // from each result.
    const Revaluation revalue = [&] { return Values{aggregateNPV(instruments, quantities)}; };
    const Values reference = revalue();
    checkScheme(shift, scheme);
    for (Size i = 0; i < quotes.size(); ++i)
        for (Size j = 0; j < quotes[i].size(); ++j)
            if (SimpleQuote& quote = *quotes[i][j]; quote.isValid())
                result[i][j] = finiteDifferences(quote, shift, scheme, reference, revalue).front();
    return result;
}

std::vector<Sensitivity> bucketAnalysis(const Handle<SimpleQuote>& quote, const std::vector<Handle<Quote>>& parameters,
                                        Real shift, SensitivityAnalysis scheme) {
    checkScheme(shift, scheme);
    ZT_REQUIRE(!parameters.empty(), "empty parameters vector");
    // An invalid quote has no level to shift, so each parameter's sensitivity is null.
    if (!quote->isValid())
        return std::vector(parameters.size(), unknown);
    return parameterSensitivities(*quote, parameters, currentValues(parameters), shift, scheme);
}

std::vector<std::vector<Sensitivity>> bucketAnalysis(const std::vector<Handle<SimpleQuote>>& quotes,
                                                     const std::vector<Handle<Quote>>& parameters, Real shift,
                                                     SensitivityAnalysis scheme) {
    ZT_REQUIRE(!quotes.empty(), "empty SimpleQuote vector");
    ZT_REQUIRE(!parameters.empty(), "empty parameters vector");
    // Read once for all rows, which is right only because each quote is back at its level before
    // the next one moves.
    const Values reference = currentValues(parameters);
    checkScheme(shift, scheme);
    std::vector<std::vector<Sensitivity>> result;
    // Each row belongs to a quote and each column to a parameter; an invalid quote still gets a
    // full row, so the result stays rectangular.
    for (const auto& quote : quotes)
        result.push_back(quote->isValid() ? parameterSensitivities(*quote, parameters, reference, shift, scheme)
                                          : std::vector(parameters.size(), unknown));
    return result;
}

} // namespace Zantor
