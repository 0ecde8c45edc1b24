/*
 * Values CMS swaps with the given pricers and sets the results against the quoted spreads.
 * calculate() leads to performCalculations(), which takes the day's legs from makeLegs() and fills
 * a grid of nodes by swap length and index, each built on the node of the next shorter length.
 * browse() and the error methods read that grid. reprice() changes pricers that others may hold
 * too, so a caller that only tries out terms should take pricerTerms() first and hand them to
 * restorePricers() afterwards.
 */
#include "zt/termstructures/volatility/swaption/cmsmarket.hpp"

#include "zt/cashflows/conundrumpricer.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/instruments/makecms.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/utilities/formatters.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

// `paid` decides the sign of the leg's value. The Ibor leg is received and the CMS pieces are
// paid, and the formulas in priceNode() depend on those signs.
boost::shared_ptr<Swap> swapOfOneLeg(Leg leg, bool paid, const boost::shared_ptr<PricingEngine>& engine) {
    auto swap = boost::make_shared<Swap>(std::vector<Leg>{std::move(leg)}, std::vector{paid});
    swap->setPricingEngine(engine);
    return swap;
}

} // namespace

CmsMarket::CmsMarket(std::vector<Period> swapLengths, std::vector<boost::shared_ptr<SwapIndex>> swapIndexes,
                     boost::shared_ptr<IborIndex> iborIndex, std::vector<std::vector<Handle<Quote>>> bidAskSpreads,
                     std::vector<boost::shared_ptr<HaganPricer>> pricers,
                     const Handle<YieldTermStructure>& discountCurve)
    : swapLengths_(std::move(swapLengths)), swapIndexes_(std::move(swapIndexes)), iborIndex_(std::move(iborIndex)),
      bidAskSpreads_(std::move(bidAskSpreads)), pricers_(std::move(pricers)), discountCurve_(discountCurve) {
    // A bid and an ask for each index: three swap indexes need rows of six quotes.
    const Size columns = 2 * swapIndexes_.size();
    ZT_REQUIRE((bidAskSpreads_.empty() ? 0 : bidAskSpreads_.front().size()) == columns,
               "2*nSwapIndexes_!=bidAskSpreads columns()");
    ZT_REQUIRE(bidAskSpreads_.size() == swapLengths_.size(), "nExercise_==bidAskSpreads rows()");
    ZT_REQUIRE(pricers_.size() >= swapIndexes_.size(),
               "too few pricers (" << pricers_.size() << ") for the swap indexes (" << swapIndexes_.size() << ")");
    // Surplus pricers are dropped here, so they are neither observed nor changed by reprice().
    pricers_.resize(swapIndexes_.size());

    for (Size j = 0; j < bidAskSpreads_.size(); ++j) {
        const auto& quotes = bidAskSpreads_[j];
        // A later row may be longer than the first; its extra quotes are neither read nor
        // observed.
        ZT_REQUIRE(quotes.size() >= columns,
                   "the " << asOrdinal(j + 1) << " row of spreads has " << quotes.size() << " quotes, not " << columns);
    }
    // Has to follow the checks on the rows, since it indexes each row up to two quotes per swap
    // index.
    registerWithMarket(*this);
    for (const auto& pricer : pricers_)
        registerWith(pricer);
}

void CmsMarket::registerWithMarket(Observer& observer) const {
    for (const auto& quotes : bidAskSpreads_)
        for (Size k = 0; k < 2 * swapIndexes_.size(); ++k)
            observer.registerWith(quotes[k]);
    for (const auto& index : swapIndexes_)
        observer.registerWith(index);
    observer.registerWith(iborIndex_);
    observer.registerWith(discountCurve_);
}

std::vector<Period> CmsMarket::swapTenors() const {
    std::vector<Period> tenors;
    for (const auto& index : swapIndexes_)
        tenors.push_back(index->tenor());
    return tenors;
}

void CmsMarket::reprice(const Handle<SwaptionVolatilityStructure>& volatility, Real meanReversion) {
    // One quote serves all the pricers, so the mean reversion is the same for every swap index.
    const Handle<Quote> quote = makeQuoteHandle(meanReversion);
    for (const auto& pricer : pricers_) {
        pricer->setSwaptionVolatility(volatility);
        pricer->setMeanReversion(quote);
    }
    // Pricing at once makes terms that cannot be priced fail here and not in some later query.
    calculate();
}

CmsMarket::PricerTerms CmsMarket::pricerTerms() const {
    PricerTerms terms;
    for (const auto& pricer : pricers_) {
        terms.volatilities.push_back(pricer->swaptionVolatility());
        terms.meanReversions.push_back(pricer->meanReversion());
    }
    return terms;
}

// Terms are matched to pricers by position, so they must come from pricerTerms() of this same
// market. Unlike reprice(), this does not price anything.
void CmsMarket::restorePricers(const PricerTerms& terms) {
    for (Size i = 0; i < pricers_.size(); ++i) {
        pricers_[i]->setSwaptionVolatility(terms.volatilities[i]);
        pricers_[i]->setMeanReversion(terms.meanReversions[i]);
    }
}

std::vector<CmsMarket::Legs> CmsMarket::makeLegs() const {
    const auto iborEngine = DiscountingSwapEngine::make(discountCurve_, false);
    const auto cmsEngine = DiscountingSwapEngine::make(discountCurve_);
    std::vector<Legs> legs(swapLengths_.size());
    for (Size j = 0; j < legs.size(); ++j) {
        // Lengths of 5, 10 and 20 years give CMS pieces over years 0 to 5, 5 to 10 and 10 to 20.
        // No stretch is valued twice for an index, and performCalculations() adds the pieces up.
        // Lengths that did not increase would give a piece of zero or negative length.
        const Period start = j == 0 ? 0 * Years : swapLengths_[j - 1];
        for (Size i = 0; i < swapIndexes_.size(); ++i) {
            // One Ibor leg for each length, running from the start over the whole length, serves
            // all swap indexes. It is taken from the swap of the first index.
            if (i == 0)
                legs[j].ibor =
                    swapOfOneLeg(MakeCms(swapLengths_[j], swapIndexes_[i], iborIndex_).iborLeg(), false, iborEngine);
            MakeCms piece(swapLengths_[j] - start, swapIndexes_[i], iborIndex_, 0.0, start);
            legs[j].forwardCms.push_back(
                swapOfOneLeg(piece.withCmsCouponPricer(pricers_[i]).cmsLeg(), true, cmsEngine));
        }
    }
    return legs;
}

void CmsMarket::performCalculations() const {
    if (discountCurve_.empty())
        detail::failEmptyHandle();
    // The legs are dated from today on the indexes' calendars: a market made now would date them anew.
    const std::vector<Legs>& legs = legs_.get([this] { return makeLegs(); });
    nodes_.assign(swapLengths_.size(), std::vector<Node>(swapIndexes_.size()));
    for (Size i = 0; i < swapIndexes_.size(); ++i)
        for (Size j = 0; j < swapLengths_.size(); ++j)
            nodes_[j][i] = priceNode(legs[j], j, i, j == 0 ? Node() : nodes_[j - 1][i]);
}

// The market side starts from the whole leg and gets the forward piece by subtraction; the model
// side starts from the forward piece and gets the whole leg by addition. `shorter` must therefore
// be the finished node of the same index at the next shorter length.
CmsMarket::Node CmsMarket::priceNode(const Legs& legs, Size length, Size index, const Node& shorter) const {
    Node node;
    node.bid = bidAskSpreads_[length][2 * index]->value();
    node.ask = bidAskSpreads_[length][2 * index + 1]->value();
    const Real iborValue = legs.ibor->legNPV(0);
    // legBPS is the value of one basis point on the leg, so this is the value of a spread of 1.
    const Real iborAnnuity = legs.ibor->legBPS(0) / basisPoint;

    node.spread.market = (node.bid + node.ask) / 2.0;
    // At the quoted spread the swap is worth nothing, so the CMS leg offsets the Ibor leg plus
    // spread. An Ibor value of 0.10, an annuity of 4 and a mid of 0.005 give -(0.10 + 0.02) =
    // -0.12.
    node.price.market = -(iborValue + node.spread.market * iborAnnuity);
    node.forwardPrice.market = node.price.market - shorter.price.market;

    node.forwardPrice.model = legs.forwardCms[index]->legNPV(0);
    node.price.model = shorter.price.model + node.forwardPrice.model;
    // The same equation solved for the spread. With the Ibor value of 0.10 and annuity of 4, a
    // model price of -0.124 gives 0.024 / 4 = 0.006.
    node.spread.model = -(node.price.model + iborValue) / iborAnnuity;
    return node;
}

const CmsMarket::Comparison& CmsMarket::Node::in(Measure measure) const {
    return measure == Measure::Spread ? spread : measure == Measure::Price ? price : forwardPrice;
}

Matrix CmsMarket::browse() const {
    calculate();
    constexpr Size columns = 14;
    constexpr Real bps = 10000.0;
    Matrix table(swapLengths_.size() * swapIndexes_.size(), columns);
    for (Size i = 0; i < swapIndexes_.size(); ++i) {
        for (Size j = 0; j < swapLengths_.size(); ++j) {
            // These names bind by position, so they must follow the order in which Node declares
            // its members.
            const auto& [bid, ask, spread, price, forwardPrice] = nodes_[j][i];
            // Zero inside the quoted range. For a bid of 0.0040 and an ask of 0.0060, a model
            // spread of 0.0065 or 0.0035 is 5 basis points outside.
            const Spread outside = spread.model > ask ? spread.model - ask : std::max(bid - spread.model, 0.0);
            const Real row[columns] = {static_cast<Real>(swapIndexes_[i]->tenor().length()),
                                       static_cast<Real>(swapLengths_[j].length()),
                                       bid * bps,
                                       ask * bps,
                                       spread.market * bps,
                                       spread.model * bps,
                                       spread.error() * bps,
                                       outside * bps,
                                       price.market,
                                       price.model,
                                       price.error(),
                                       forwardPrice.market,
                                       forwardPrice.model,
                                       forwardPrice.error()};
            std::ranges::copy(row, table[i * swapLengths_.size() + j]);
        }
    }
    return table;
}

void CmsMarket::checkWeights(const Matrix& weights) const {
    ZT_REQUIRE(!weights.empty(), "no weights given");
    ZT_REQUIRE(weights.rows() == swapLengths_.size() && weights.columns() == swapIndexes_.size(),
               "mismatch between the weights (" << weights.rows() << " x " << weights.columns()
                                                << ") and the swap lengths by swap indexes (" << swapLengths_.size()
                                                << " x " << swapIndexes_.size() << ")");
    // weightedErrors() takes the square root of each weight. A weight of 0 is allowed and cancels
    // that node's error.
    for (const Real weight : weights)
        ZT_REQUIRE(weight >= 0.0, "negative weight (" << weight << ") not allowed");
}

Array CmsMarket::weightedErrors(Measure measure, const Matrix& weights) const {
    // Comes first because the loops below index the nodes by the shape of the weights.
    checkWeights(weights);
    calculate();
    Array errors(weights.rows() * weights.columns());
    // The root makes each squared error count in proportion to its weight: weight 4 turns an error
    // of 0.001 into 0.002, whose square is four times as large.
    for (Size j = 0; j < weights.rows(); ++j)
        for (Size i = 0; i < weights.columns(); ++i)
            errors[j * weights.columns() + i] = std::sqrt(weights[j][i]) * nodes_[j][i].in(measure).error();
    return errors;
}

Real CmsMarket::weightedError(Measure measure, const Matrix& weights) const {
    const Array errors = weightedErrors(measure, weights);
    // The divisor is the number of nodes, not the sum of the weights, so multiplying all weights
    // by 4 doubles the result. It cannot be 0, as empty weights have already failed.
    return std::sqrt(DotProduct(errors, errors) / static_cast<Real>(errors.size()));
}

} // namespace Zantor
