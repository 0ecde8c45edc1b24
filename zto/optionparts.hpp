#pragma once

// What options are made of, and the processes and models that their engines price on.

#include "zto/objects.hpp"

namespace Zantor {
class AffineModel;
class EuropeanExercise;
class Exercise;
class GeneralizedBlackScholesProcess;
class Payoff;
class PlainVanillaPayoff;
class StrikedTypePayoff;
class TypePayoff;
} // namespace Zantor

namespace ZantorAddin {

ZT_ROOT_OBJECT(Exercise);
ZT_OBJECT(EuropeanExercise, Exercise);

ZT_ROOT_OBJECT(Payoff);
ZT_OBJECT(TypePayoff, Payoff);
ZT_OBJECT(StrikedTypePayoff, TypePayoff);
ZT_STORES(StrikedTypePayoff, Zantor::PlainVanillaPayoff);

ZT_ROOT_OBJECT(GeneralizedBlackScholesProcess);
ZT_ROOT_OBJECT(AffineModel);

} // namespace ZantorAddin
