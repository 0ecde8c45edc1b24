/*
 * Carries a barrier option's terms to a pricing engine and gives the engine a test for the barrier
 * having been passed. The option fills the engine's record after the base class has done so,
 * validate refuses values left unset, and triggered reads the barrier from that same record.
 */
#include "zt/instruments/barrieroption.hpp"

namespace Zantor {

BarrierOption::BarrierOption(Barrier::Type barrierType, Real barrier, Real rebate, boost::shared_ptr<Payoff> payoff,
                             boost::shared_ptr<Exercise> exercise)
    : OneAssetOption(std::move(payoff), std::move(exercise)), barrierType_(barrierType), barrier_(barrier),
      rebate_(rebate) {
    ZT_REQUIRE(barrier > 0.0, "barrier (" << barrier << ") must be positive");
}

void BarrierOption::checkEngine(const PricingEngine& engine) const {
    OneAssetOption::checkEngine(engine);
    requireArgumentsOf<arguments>(engine);
}

void BarrierOption::setupArguments(PricingEngine::arguments* record) const {
    OneAssetOption::setupArguments(record);
    auto& terms = argumentsAs<arguments>(record);
    terms.barrierType = barrierType_;
    terms.barrier = barrier_;
    terms.rebate = rebate_;
}

void BarrierOption::arguments::validate() const {
    Option::arguments::validate();
    ZT_REQUIRE(barrierType != Barrier::Unspecified, "not a barrier option: the engine prices barrier options alone");
    // The bounds are the enum's first and last real members, so a type added outside them would be
    // refused.
    ZT_REQUIRE(barrierType >= Barrier::DownIn && barrierType <= Barrier::UpOut, "unknown type");
    ZT_REQUIRE(barrier != nullReal, "no barrier given");
    ZT_REQUIRE(rebate != nullReal, "no rebate given");
}

// Only the direction matters, so in and out share a test. With a barrier of 100, a price of
// exactly 100 triggers neither direction.
bool BarrierOption::engine::triggered(Real underlying) const {
    switch (arguments_.barrierType) {
    case Barrier::DownIn:
    case Barrier::DownOut: return underlying < arguments_.barrier;
    case Barrier::UpIn:
    case Barrier::UpOut: return underlying > arguments_.barrier;
    default: ZT_FAIL("unknown type");
    }
}

} // namespace Zantor
