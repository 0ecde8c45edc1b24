#pragma once

#include "zt/handle.hpp"
#include "zt/quotes/simplequote.hpp"

#include <vector>

/// Sensitivities by finite differences: a quote is moved by an absolute, non-zero `shift`, the targets are read again,
/// and the quote is put back, also after a failure.
namespace Zantor {

class Instrument;

enum SensitivityAnalysis : Integer {
    OneSide = 0, ///< (V(q + h) − V(q)) / h, and a null gamma.
    Centered = 1 ///< (V(q + h) − V(q − h)) / 2h, and the second difference.
};

struct Sensitivity {
    Real delta;
    Real gamma;
};

/// The sum of the NPVs, weighted by one quantity each. No quantities, or the single quantity 1, leave them unweighted.
Real aggregateNPV(const std::vector<boost::shared_ptr<Instrument>>& instruments, const std::vector<Real>& quantities);

/// The sensitivity of a portfolio to each quote, in the shape of `quotes`; zero for a quote without a value.
std::vector<std::vector<Sensitivity>> bucketAnalysis(const std::vector<std::vector<Handle<SimpleQuote>>>& quotes,
                                                     const std::vector<boost::shared_ptr<Instrument>>& instruments,
                                                     const std::vector<Real>& quantities, Real shift,
                                                     SensitivityAnalysis scheme);

/// The sensitivity of each parameter to one quote; null where either has no value.
std::vector<Sensitivity> bucketAnalysis(const Handle<SimpleQuote>& quote, const std::vector<Handle<Quote>>& parameters,
                                        Real shift, SensitivityAnalysis scheme);

/// The same for several quotes: one row per quote, one column per parameter.
std::vector<std::vector<Sensitivity>> bucketAnalysis(const std::vector<Handle<SimpleQuote>>& quotes,
                                                     const std::vector<Handle<Quote>>& parameters, Real shift,
                                                     SensitivityAnalysis scheme);

} // namespace Zantor
