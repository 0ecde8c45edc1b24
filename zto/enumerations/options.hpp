#pragma once

// The payoffs and option engines that users choose by name. An unknown name fails.

#include "zt/instruments/option.hpp"
#include "zto/optionparts.hpp"

#include <string>

namespace Ravlin {
struct Choices;
}

namespace ZantorAddin {

/// The texts that the functions below take, for the reference pages; with what each engine code builds.
extern const Ravlin::Choices processEngineCodes, steppingEngineCodes, payoffKinds;

/// `thirdParameter` is the cash amount or the second strike. It is null when omitted, which fails for the kinds that
/// need it; the others ignore it.
shared_ptr<Zantor::StrikedTypePayoff> makePayoff(const std::string& id, Zantor::Option::Type type, Real strike,
                                                 Real thirdParameter);

/// "PE" gives an empty pointer.
shared_ptr<Zantor::PricingEngine> makeProcessEngine(const std::string& id,
                                                    const shared_ptr<Zantor::GeneralizedBlackScholesProcess>& process);

/// A tree, or a finite-difference grid of one point fewer than `timeSteps`.
shared_ptr<Zantor::PricingEngine> makeSteppingEngine(const std::string& id,
                                                     const shared_ptr<Zantor::GeneralizedBlackScholesProcess>& process,
                                                     Integer timeSteps);

} // namespace ZantorAddin
