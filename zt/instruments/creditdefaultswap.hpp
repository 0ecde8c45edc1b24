#pragma once

#include "zt/cashflows/cashflow.hpp"
#include "zt/instruments/claim.hpp"
#include "zt/instruments/instrument.hpp"
#include "zt/time/daycounter.hpp"
#include "zt/time/schedule.hpp"

#include <optional>

namespace Zantor {

struct Protection {
    /// The buyer pays the premium and the upfront, and receives the claim.
    enum Side : Integer { Buyer, Seller };
};

/// A running premium, and possibly an upfront payment, exchanged for a claim on the default of a reference entity.
class CreditDefaultSwap : public Instrument {
public:
    struct Upfront {
        Real fraction; ///< Of the notional.
        Date date{};   ///< Not before the protection starts. Null: the first date of the schedule.
    };

    struct Terms {
        Protection::Side side = Protection::Buyer;
        Real notional = nullReal;
        Rate runningSpread = nullReal;
        std::optional<Upfront> upfront{};
        bool settlesAccrual = true;       ///< Whether the premium accrued up to a default is paid.
        bool paysAtDefaultTime = true;    ///< Otherwise a default is settled on the period's payment date.
        Date protectionStart{};           ///< Not after the first date of the schedule, which is what null stands for.
        boost::shared_ptr<Claim> claim{}; ///< Empty: the face value less the recovery.
    };

    /// The terms with their defaults filled in, and the flows that they give.
    class arguments : public virtual PricingEngine::arguments {
    public:
        void validate() const override;

        Terms terms;
        Leg leg;
        boost::shared_ptr<CashFlow> upfrontPayment;
    };

    /// Values are signed as the holder sees them. A figure whose denominator is zero stays null.
    struct Figures {
        Rate fairSpread = nullReal;
        Real fairUpfront = nullReal;
        Real couponLegBPS = nullReal;
        Real couponLegNPV = nullReal;
        Real defaultLegNPV = nullReal;
        Real upfrontBPS = nullReal;
        Real upfrontNPV = nullReal;
    };

    class results : public Instrument::results {
    public:
        void reset() override;

        Figures figures;
    };

    using engine = GenericEngine<arguments, results>;

    CreditDefaultSwap(Terms terms, const Schedule& schedule, BusinessDayConvention paymentConvention,
                      const DayCounter& dayCounter);

    /// The running spread that pays for the protection on its own: the upfront is ignored.
    Rate fairSpread() const;
    /// The upfront, as a fraction of the notional, at which the swap is worth nothing.
    Real fairUpfront() const;
    /// All zero once the swap has expired.
    const Figures& figures() const;

    bool isExpired() const override;
    void setupArguments(PricingEngine::arguments* record) const override;
    void fetchResults(const PricingEngine::results* record) const override;
    void checkEngine(const PricingEngine& engine) const override;

private:
    void setupExpired() const override;

    arguments contract_;
    mutable Figures figures_;
};

} // namespace Zantor
