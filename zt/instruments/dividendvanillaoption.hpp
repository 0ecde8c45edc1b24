#pragma once

#include "zt/cashflows/dividend.hpp"
#include "zt/instruments/oneassetoption.hpp"

namespace Zantor {

/// An option on an underlying that pays cash dividends, none of them after the last exercise date.
class DividendVanillaOption : public OneAssetOption {
public:
    class arguments : public Option::arguments {
    public:
        void validate() const override;
        void clear() override { *this = arguments(); }

        DividendSchedule cashFlow;
    };
    using engine = GenericEngine<arguments, results>;

    DividendVanillaOption(boost::shared_ptr<Payoff> payoff, boost::shared_ptr<Exercise> exercise,
                          const std::vector<Date>& dividendDates, const std::vector<Real>& dividends);

    void setupArguments(PricingEngine::arguments* record) const override;
    void checkEngine(const PricingEngine& engine) const override;

private:
    DividendSchedule cashFlow_;
};

} // namespace Zantor
