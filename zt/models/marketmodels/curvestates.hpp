#pragma once

#include "zt/models/marketmodels/curvestate.hpp"

#include <utility>

namespace Zantor {

// A setter takes a value for every index but reads them only from `firstValidIndex` on, which must be below the number
// of rates. When it fails, the state stays as it was.

/// The state of a forward-rate (LIBOR) market model.
class LMMCurveState : public CurveState {
public:
    explicit LMMCurveState(std::vector<Time> rateTimes) : CurveState(std::move(rateTimes)) {}

    void setOnForwardRates(const std::vector<Rate>& rates, Size firstValidIndex = 0) {
        loadForwardRates(rates, firstValidIndex);
    }
    /// Takes one ratio per rate time.
    void setOnDiscountRatios(const std::vector<DiscountFactor>& ratios, Size firstValidIndex = 0) {
        loadDiscountRatios(ratios, firstValidIndex);
    }

    std::unique_ptr<CurveState> clone() const override { return std::make_unique<LMMCurveState>(*this); }
};

/// The state of a swap market model, whose swaps all end at the last rate time.
class CoterminalSwapCurveState : public CurveState {
public:
    explicit CoterminalSwapCurveState(std::vector<Time> rateTimes) : CurveState(std::move(rateTimes)) {}

    void setOnCoterminalSwapRates(const std::vector<Rate>& rates, Size firstValidIndex = 0) {
        loadSwapRates(rates, numberOfRates(), firstValidIndex);
    }

    std::unique_ptr<CurveState> clone() const override { return std::make_unique<CoterminalSwapCurveState>(*this); }
};

/// The state of a market model whose swaps span a fixed number of forwards, the last ones fewer.
class CMSwapCurveState : public CurveState {
public:
    CMSwapCurveState(std::vector<Time> rateTimes, Size spanningForwards)
        : CurveState(std::move(rateTimes)), spanningForwards_(checkedSpan(spanningForwards)) {}

    void setOnCMSwapRates(const std::vector<Rate>& rates, Size firstValidIndex = 0) {
        loadSwapRates(rates, spanningForwards_, firstValidIndex);
    }

    std::unique_ptr<CurveState> clone() const override { return std::make_unique<CMSwapCurveState>(*this); }

private:
    Size spanningForwards_;
};

} // namespace Zantor
