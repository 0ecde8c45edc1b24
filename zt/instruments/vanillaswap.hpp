#pragma once

#include "zt/instruments/fixedfloatingswap.hpp"

#include <iosfwd>
#include <optional>

namespace Zantor {

/// A fixed rate against an Ibor index, on one nominal.
class VanillaSwap : public FixedFloatingSwap {
public:
    /// What the holder does with the fixed rate.
    enum Type : Integer { Receiver = -1, Payer = 1 };

    /// For engines that need to know that the swap is a vanilla one. Its coupons, in `legs`, tell the rest.
    class arguments : public Swap::arguments {
    public:
        void validate() const override;

        Type type = Receiver;
        Real nominal = nullReal;
    };

    /// Without a payment convention both legs use the floating schedule's.
    VanillaSwap(Type type, Real nominal, Schedule fixedSchedule, Rate fixedRate, DayCounter fixedDayCount,
                Schedule floatingSchedule, boost::shared_ptr<IborIndex> iborIndex, Spread spread,
                DayCounter floatingDayCount, std::optional<BusinessDayConvention> paymentConvention = std::nullopt);
    /// The same swap, from the slabs of places of whole lines of its size (common/slab.hpp), beside the swaps made
    /// before it: a book's swaps, valued in the order of their making, then lie side by side, each as far into a line.
    static boost::shared_ptr<VanillaSwap> make(Type type, Real nominal, Schedule fixedSchedule, Rate fixedRate,
                                               DayCounter fixedDayCount, Schedule floatingSchedule,
                                               boost::shared_ptr<IborIndex> iborIndex, Spread spread,
                                               DayCounter floatingDayCount,
                                               std::optional<BusinessDayConvention> paymentConvention = std::nullopt);

    Type type() const { return paysFixed() ? Payer : Receiver; }
    const Schedule& floatingSchedule() const { return floatingTerms_->schedule; }
    const boost::shared_ptr<IborIndex>& iborIndex() const { return floatingTerms_->index; }
    const DayCounter& floatingDayCount() const { return floatingTerms_->dayCount; }

    void setupArguments(PricingEngine::arguments* record) const override;

private:
    /// What only the inspectors read, apart from the swap as its fixed terms are.
    struct FloatingTerms {
        Schedule schedule;
        boost::shared_ptr<IborIndex> index;
        DayCounter dayCount;
    };
    boost::shared_ptr<const FloatingTerms> floatingTerms_;

    /// Asserts the layout above, in the source.
    struct LaidOut;
};

std::ostream& operator<<(std::ostream& out, VanillaSwap::Type type);

} // namespace Zantor
