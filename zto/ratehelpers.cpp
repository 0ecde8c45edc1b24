#include "zto/ratehelpers.hpp"

#include "rv/group.hpp"
#include "rv/objectwrapper.hpp"
#include "rv/repository.hpp"
#include "zt/errors.hpp"
#include "zt/termstructures/yield/bondhelpers.hpp"
#include "zt/termstructures/yield/moneymarkethelpers.hpp"
#include "zt/termstructures/yield/swaphelpers.hpp"
#include "zto/termstructures.hpp"

#include <algorithm>
#include <unordered_set>

namespace ZantorAddin {

namespace {

class RateInspector final : public Zantor::AcyclicVisitor,
                            public Zantor::Visitor<Zantor::DepositRateHelper>,
                            public Zantor::Visitor<Zantor::FraRateHelper>,
                            public Zantor::Visitor<Zantor::FuturesRateHelper>,
                            public Zantor::Visitor<Zantor::SwapRateHelper>,
                            public Zantor::Visitor<Zantor::OISRateHelper>,
                            public Zantor::Visitor<Zantor::DatedOISRateHelper>,
                            public Zantor::Visitor<Zantor::BondHelper> {
public:
    Rate rate() const { return rate_; }

    void visit(Zantor::DepositRateHelper& helper) override { rate_ = helper.quote()->value(); }
    void visit(Zantor::FraRateHelper& helper) override { rate_ = helper.quote()->value(); }
    void visit(Zantor::FuturesRateHelper& helper) override { rate_ = helper.quotedForwardRate(); }
    void visit(Zantor::SwapRateHelper& helper) override { rate_ = helper.quote()->value(); }
    void visit(Zantor::OISRateHelper& helper) override { rate_ = helper.quote()->value(); }
    void visit(Zantor::DatedOISRateHelper& helper) override { rate_ = helper.quote()->value(); }
    /// A bond helper's quote is a clean price, which stands for no one rate: the rate stays null.
    void visit(Zantor::BondHelper&) override {}

private:
    Rate rate_ = nullReal;
};

} // namespace

std::string RateHelper::quoteName() const {
    // In every helper's constructor the market quote is the first of the quotes.
    const std::vector<Ravlin::Field>& fields = properties()->objectClass().fields;
    const auto field = std::ranges::find(fields, Ravlin::Precedent::UnlessNumber, &Ravlin::Field::precedent);
    const auto* text =
        field == fields.end() ? nullptr : properties()->values()[field - fields.begin()].getIf<std::string>();
    return text ? *text : std::string();
}

Rate RateHelper::rate() const {
    RateInspector inspector;
    library()->accept(inspector);
    return inspector.rate();
}

Real RateHelper::impliedQuote() const {
    return inCurves().impliedQuote();
}

Real RateHelper::quoteError() const {
    return inCurves().quoteError();
}

const Zantor::RateHelper& RateHelper::inCurves() const {
    Ravlin::Repository& repository = Ravlin::Repository::instance();
    // A curve may be built on a group that holds the helper, or on a group of such groups.
    std::vector<const Ravlin::ObjectWrapper*> curves;
    const Ravlin::ObjectWrapper::Wrappers first = repository.inspect(properties()->storedId()).dependants();
    std::vector<const Ravlin::ObjectWrapper*> pending(first.begin(), first.end());
    std::unordered_set<const Ravlin::ObjectWrapper*> seen;
    while (!pending.empty()) {
        const Ravlin::ObjectWrapper* dependant = pending.back();
        pending.pop_back();
        if (!seen.insert(dependant).second || !dependant->object())
            continue;
        if (dynamic_cast<const Ravlin::Group*>(dependant->object().get())) {
            for (const Ravlin::ObjectWrapper* above : dependant->dependants())
                pending.push_back(above);
        } else if (dynamic_cast<const YieldTermStructure*>(dependant->object().get())) {
            curves.push_back(dependant);
        }
    }
    // The latest that stands is the curve stored last, as in the book entered afresh, whichever was rebuilt last. A
    // stale one is rebuilt first, since one stored before the helper was stored again, or rebuilt, is built on the
    // helper's predecessor; one that cannot be rebuilt has no cell that stands in that book, and holds the helper in
    // no curve there. A curve deleted or stored as another class may live on in what was built on it and is not yet
    // rebuilt; the helper is in none of those either.
    std::ranges::sort(curves, std::ranges::greater(), &Ravlin::ObjectWrapper::storeNumber);
    // By identifier, since a rebuild changes what the graph holds.
    std::vector<std::string> latestFirst;
    for (const Ravlin::ObjectWrapper* curve : curves)
        latestFirst.push_back(curve->id());
    for (const std::string& id : latestFirst) {
        const auto stands = boost::dynamic_pointer_cast<YieldTermStructure>(repository.retrieveIfBuildable(id));
        if (!stands)
            continue;
        if (const auto curve = boost::dynamic_pointer_cast<Zantor::YieldTermStructure>(stands->library()))
            library()->makeLatest(curve.get());
        return *library();
    }
    ZT_FAIL(Zantor::helperInNoCurve);
}

std::vector<std::string> rateHelperSelection(const std::vector<shared_ptr<RateHelper>>& helpers,
                                             const std::vector<Integer>& priorities,
                                             const std::vector<Integer>& minDistances,
                                             const Zantor::RateHelperSelectionRules& rules) {
    const Size count = helpers.size();
    ZT_REQUIRE(priorities.size() == count,
               "one Priority is needed for each of the " << count << " RateHelpers, not " << priorities.size());
    ZT_REQUIRE(minDistances.size() == count || minDistances.size() == 1,
               "MinDistance needs one distance for all RateHelpers or one for each of the " << count << ", not "
                                                                                            << minDistances.size());

    std::vector<Zantor::RateHelperItem> items;
    for (Size i = 0; i < count; ++i)
        items.push_back({helpers[i]->properties()->storedId(), helpers[i]->library().get(), priorities[i],
                         static_cast<Natural>(minDistances[minDistances.size() == 1 ? 0 : i])});
    return selectRateHelpers(std::move(items), rules);
}

} // namespace ZantorAddin
