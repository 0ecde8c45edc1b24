#pragma once

#include "zt/handle.hpp"
#include "zt/math/interpolations/interpolator.hpp"
#include "zt/patterns/lazyobject.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"

#include <functional>

namespace Zantor {

/// A smile section that calculates on demand. It refers to its own data, so it cannot be copied.
class LazySmileSection : public SmileSection, public LazyObject {
public:
    LazySmileSection(const LazySmileSection&) = delete;
    LazySmileSection& operator=(const LazySmileSection&) = delete;

    void update() override;

protected:
    using SmileSection::SmileSection;

    static void requireOnePerStrike(Size strikes, Size values, const char* what);
};

/// Volatilities interpolated between strictly increasing strikes, and extrapolated by the same formula.
///
/// They are quoted as standard deviations σ√T, with the T of the moment of construction: as time passes a floating
/// section keeps its volatilities. With T = 0 there are none, and asking for one fails.
class InterpolatedSmileSection : public LazySmileSection {
public:
    /// Anything with an `interpolate(strikes, volatilities)`, such as `Linear()` or `Cubic(settings)`.
    struct Scheme {
        template <class Factory>
        Scheme(Factory factory)
            : interpolate([factory](std::span<const Real> x, std::span<const Real> y, Rate) -> Interpolation {
                  return factory.interpolate(x, y);
              }) {}

        /// A scheme that depends on the forward, such as a `SABR` fit: anything with an
        /// `interpolate(strikes, volatilities, forward)`. It is made at the section's at-the-money level, and made
        /// again whenever that moves.
        template <class Factory>
        static Scheme atTheMoney(Factory factory) {
            return Scheme(std::move(factory), AtTheMoney());
        }

        std::function<Interpolation(std::span<const Real>, std::span<const Real>, Rate)> interpolate;
        bool followsAtmLevel = false;

    private:
        struct AtTheMoney {};
        template <class Factory>
        Scheme(Factory factory, AtTheMoney)
            : interpolate([factory](std::span<const Real> x, std::span<const Real> y, Rate forward) -> Interpolation {
                  return factory.interpolate(x, y, forward);
              }),
              followsAtmLevel(true) {}
    };

    InterpolatedSmileSection(Date exerciseDate, std::vector<Rate> strikes, std::vector<Handle<Quote>> stdDevs,
                             const Handle<Quote>& atmLevel, DayCounter dayCounter, const Scheme& scheme,
                             Date referenceDate = Date());
    InterpolatedSmileSection(Time exerciseTime, std::vector<Rate> strikes, std::vector<Handle<Quote>> stdDevs,
                             const Handle<Quote>& atmLevel, const Scheme& scheme, DayCounter dayCounter);
    /// With a null `atmLevel`, asking for it fails as for an invalid quote.
    InterpolatedSmileSection(Time exerciseTime, std::vector<Rate> strikes, const std::vector<Real>& stdDevs,
                             Rate atmLevel, const Scheme& scheme, DayCounter dayCounter);

    Rate minStrike() const override { return strikes_.front(); }
    Rate maxStrike() const override { return strikes_.back(); }
    Rate atmLevel() const override { return atmLevel_->value(); }

private:
    void initialize();
    void observeQuotes();
    void performCalculations() const override;
    Volatility volatilityImpl(Rate strike) const override;

    std::vector<Rate> strikes_;
    std::vector<Handle<Quote>> stdDevs_;
    Handle<Quote> atmLevel_;
    Scheme scheme_;
    Real exerciseTimeSquareRoot_ = 0.0;
    mutable std::vector<Volatility> vols_;
    mutable Interpolation interpolation_;
    mutable Rate interpolatedAtmLevel_ = nullReal; ///< Where a scheme that follows it was last made.
};

} // namespace Zantor
