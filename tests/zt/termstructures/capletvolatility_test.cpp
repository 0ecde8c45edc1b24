/*
 * Checks cap volatility term structures against numbers that can be worked out independently: term
 * curves and surfaces, the caplet volatilities stripped from them, strike and time interpolation
 * of a caplet table, and ATM abcd and SABR fits. The fixtures hold one grid of quotes by tenor and
 * strike, with one entry backed by a quote that tests can move. Builders wrap that grid in fresh
 * objects, so two objects share market data but not results. A typical test reads a value, changes
 * a quote, the date or the rate curve, and reads again, because a structure that had kept stale or
 * spoiled state would show it there. Bad input is expected to fail with a given message.
 */
#include "tests/support/capmarket.hpp"
#include "tests/support/sabr.hpp"
#include "zt/experimental/volatility/abcdatmvolcurve.hpp"
#include "zt/experimental/volatility/sabrvolsurface.hpp"
#include "zt/instruments/makecapfloor.hpp"
#include "zt/pricingengines/capfloor/blackcapfloorengine.hpp"
#include "zt/termstructures/volatility/abcd.hpp"
#include "zt/termstructures/volatility/capfloor/capfloortermvolatility.hpp"
#include "zt/termstructures/volatility/optionlet/optionletstripper1.hpp"
#include "zt/termstructures/volatility/optionlet/optionletstripper2.hpp"
#include "zt/termstructures/volatility/optionlet/spreadedoptionletvolatility.hpp"
#include "zt/termstructures/volatility/optionlet/strippedoptionletadapter.hpp"
#include "zt/termstructures/volatility/sabr.hpp"
#include "zt/termstructures/volatility/sabrinterpolatedsmilesection.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"

#include <cmath>
#include <functional>

using namespace Zantor;

namespace {

using Structure = Handle<OptionletVolatilityStructure>;

// Rows may differ in length: they are not checked or padded here, which the tests of malformed
// grids rely on. Fresh quotes are made on each call, so grids built by separate calls do not
// influence each other.
QuoteRows quoted(const std::vector<std::vector<Real>>& values) {
    QuoteRows rows;
    for (const auto& row : values)
        rows.push_back(makeQuoteHandles(row));
    return rows;
}

class CapletVolatilities : public Testing::CapMarketTest {
protected:
    // Puts the movable quote at the 3-year, 3% entry. This happens in the constructor body, after
    // the member initialisers have filled the whole grid. The quote starts at 0.262, the value it
    // replaces, so the grid is unchanged until a test calls setValue.
    CapletVolatilities() { quotes[2][1] = Handle<Quote>(movingQuote); }

    auto surfaceOf(std::vector<Period> lengths, std::vector<Rate> levels, QuoteRows rows) const {
        return boost::make_shared<CapFloorTermVolSurface>(0, calendar, ModifiedFollowing, lengths, levels, rows,
                                                          dayCounter);
    }
    auto curveOf(std::vector<Period> lengths, const std::vector<Volatility>& vols) const {
        return Handle<CapFloorTermVolCurve>(boost::make_shared<CapFloorTermVolCurve>(
            0, calendar, ModifiedFollowing, lengths, makeQuoteHandles(vols), dayCounter));
    }
    // Each call gives a new stripper on a new surface, but the quote handles are shared. Moving
    // movingQuote therefore reaches strippers built earlier as well as later ones, which is what
    // allows a used stripper to be compared with a fresh one.
    auto stripper() const {
        return boost::make_shared<OptionletStripper1>(surfaceOf(tenors, strikes, quotes), euribor);
    }
    // Takes fixed dates rather than tenors, so the optionlets stay where they are when the
    // evaluation date moves.
    auto tableOf(std::vector<Date> dates, std::vector<Rate> levels, QuoteRows rows) const {
        return boost::make_shared<StrippedOptionlet>(0, calendar, Following, euribor, dates, levels, rows, dayCounter);
    }
    static Structure adapted(boost::shared_ptr<StrippedOptionletBase> table) {
        return Structure(boost::make_shared<StrippedOptionletAdapter>(std::move(table)));
    }

    // The pack is handed to the engine as it stands: either a caplet structure alone, or one flat
    // volatility (a number or a quote) followed by its day counter. Pricing the same cap both ways
    // is how stripped volatilities are compared with quoted ones. A strike of nullReal asks for
    // the at-the-money cap.
    Real capValue(Period length, Rate strike, const auto&... volatility) const {
        const CapFloor cap = MakeCapFloor(CapFloor::Cap, length, euribor, strike)
                                 .withPricingEngine(boost::make_shared<BlackCapFloorEngine>(curve, volatility...));
        return cap.NPV();
    }

    const std::vector<Period> tenors{1 * Years, 2 * Years, 3 * Years, 5 * Years, 10 * Years};
    const std::vector<Rate> strikes{0.02, 0.03, 0.04, 0.06};
    // Has to be declared before use in the constructor and is shared by pointer, so a test changes
    // the grid through it without touching the handles.
    const boost::shared_ptr<SimpleQuote> movingQuote = boost::make_shared<SimpleQuote>(0.262);
    // Rows follow tenors and columns follow strikes; quotes[2][1] is thus 3 years at 3%. It is not
    // const because the constructor replaces that entry.
    QuoteRows quotes = quoted({{0.300, 0.250, 0.235, 0.240},
                               {0.315, 0.265, 0.245, 0.246},
                               {0.312, 0.262, 0.243, 0.241},
                               {0.301, 0.252, 0.231, 0.226},
                               {0.280, 0.232, 0.211, 0.203}});
};

TEST_F(CapletVolatilities, TermVolatilitiesAreNaturalSplinesThroughTheirQuotes) {
    const auto surface = surfaceOf(tenors, strikes, quotes);
    const Handle<CapFloorTermVolCurve> atm = curveOf({1 * Years, 2 * Years, 3 * Years}, {0.2, 0.3, 0.2});
    // The second pass moves the date under objects that already exist. Their option dates must be
    // laid out again from the new date, while the volatility at a quoted tenor stays the quote.
    for (const Date date : {today, today + 46}) {
        moveTo(date);
        EXPECT_EQ(surface->optionDates()[1], calendar.advance(date, 2 * Years, ModifiedFollowing));
        for (Size i = 0; i < tenors.size(); ++i)
            for (Size j = 0; j < strikes.size(); ++j)
                EXPECT_NEAR(surface->volatility(tenors[i], strikes[j]), quotes[i][j]->value(), 1e-14);

        // With one inner node, its curvature M alone bends the spline: by h²M / 16 in the middle of an interval.
        const std::vector<Time>& t = atm->optionTimes();
        const Real left = t[1] - t[0], right = t[2] - t[1];
        // A natural spline has zero curvature at both ends, which leaves one equation: 2(left +
        // right)M = 6(slope after - slope before). The slopes are -0.1 / right and 0.1 / left.
        // With both intervals one year long, M is 3 * (-0.2) / 2 = -0.3, and the middle of the
        // first interval lies at 0.25 + 0.3 / 16 = 0.26875.
        const Real curvature = 3.0 * (-0.1 / right - 0.1 / left) / (left + right);
        // The strike of 1e300 shows that this curve has no strike dimension: neither a range check
        // nor the result may depend on it.
        EXPECT_NEAR(atm->volatility(t[0] + left / 2.0, 1e300), 0.25 - left * left * curvature / 16.0, 1e-14);
    }
    EXPECT_FAILS(surface->volatility(1 * Years, 0.07), "strike (0.07) is outside the curve domain");
    EXPECT_FAILS(atm->volatility(4 * Years, 0.03), "is past max curve date");
    // Past the last tenor the volatility is the last quote's, where the spline would fall below zero by 30 years.
    for (const Period far : {4 * Years, 30 * Years})
        EXPECT_NEAR(atm->volatility(far, 0.03, true), 0.2, 1e-15) << far;
    // Outside the grid the surface holds the nearest edge in both directions at once: 30 years at
    // 7% gives the quote for 10 years at 6%.
    EXPECT_NEAR(surface->volatility(30 * Years, 0.07, true), quotes[4][3]->value(), 1e-15);
    EXPECT_NEAR(surface->volatility(2 * Years, 0.01, true), quotes[1][0]->value(), 1e-15);
}

TEST_F(CapletVolatilities, BadGridsAreRefused) {
    const std::vector<Period> two{1 * Years, 2 * Years};
    const auto square = quoted({{0.2, 0.2}, {0.2, 0.2}});
    EXPECT_FAILS(curveOf({}, {}), "empty option tenor vector");
    EXPECT_FAILS(curveOf(two, {0.2}), "option tenors (2) and number of volatilities (1)");
    EXPECT_FAILS(curveOf({0 * Days, 1 * Years}, {0.2, 0.2}), "negative first option tenor: 0D");
    // 12 months and 1 year are the same length, so equal tenors are refused even when written in
    // different units.
    EXPECT_FAILS(curveOf({1 * Years, 12 * Months}, {0.2, 0.2}), "non increasing option tenor: 1st is 1Y, 2nd is 1Y");
    // As periods, 6 days come before 1 week, so the tenor check lets them through. Counted as
    // business days, however, six of them span a weekend and end after the week does, and it is
    // the check on times that refuses them.
    EXPECT_FAILS(curveOf({6 * Days, 1 * Weeks}, {0.2, 0.2}), "non increasing option times");
    EXPECT_FAILS(surfaceOf(two, strikes, square), "mismatch between strikes(4) and vol columns (2)");
    EXPECT_FAILS(surfaceOf(two, {0.02, 0.02}, square), "non increasing strikes: 1st is 2.0");
    EXPECT_FAILS(surfaceOf(two, {0.02}, quoted({{0.2}, {0.2}})), "not enough x points");
    EXPECT_FAILS(tableOf({today + 1, today + 2}, {0.01, 0.02}, quoted({{0.2, 0.2}, {0.2}})),
                 "2nd row of vol handles has size 1 instead of 2");
    // An optionlet fixing on the evaluation date itself is already refused; the first date has to
    // lie after it.
    EXPECT_FAILS(tableOf({today, today + 2}, {0.01, 0.02}, square), "is in the past");
    // A single fixing date makes a valid table but leaves the adapter nothing to interpolate
    // between in time, so the failure comes from the interpolation.
    EXPECT_FAILS(adapted(tableOf({today + 1}, {0.01, 0.02}, {square[0]}))->volatility(today + 1, 0.01),
                 "at least 2 required, 1 provided");

    EXPECT_FAILS(OptionletStripper1(surfaceOf({6 * Months, 11 * Months}, {0.01, 0.02}, square), euribor),
                 "too short (11M) capfloor term vol");
    EXPECT_FAILS(IborIndex("Odd", Period(), 2, EURCurrency(), calendar, Following, false, dayCounter),
                 "tenor (0D) must be positive");
    // A 6-month cap on a 6-month index consists of its first period alone, whose rate is already
    // fixed. No caplet is left to carry a spread.
    EXPECT_FAILS(OptionletStripper2(stripper(), curveOf({6 * Months, 1 * Years}, {0.2, 0.2})).spreadsVol(),
                 "cap of length 6M has no caplet");
}

TEST_F(CapletVolatilities, StrippedVolatilitiesRepriceTheCapsWhateverChanges) {
    const auto first = stripper();
    const std::vector<Period> atmTenors{2 * Years, 4 * Years, 10 * Years};
    const std::vector<Volatility> atmVols{0.27, 0.24, 0.22};
    const auto second = boost::make_shared<OptionletStripper2>(first, curveOf(atmTenors, atmVols));
    const Structure stripped = adapted(first), corrected = adapted(second);
    // Ten years hold 20 half-year periods. The first has its rate fixed at the start and gives no
    // optionlet, which leaves 19.
    ASSERT_EQ(first->optionletCount(), 19u);
    const Rate switchStrike = first->switchStrike();

    // The changes add up: each one is applied on top of those before it. The empty first entry
    // checks the initial state with the same code.
    const std::function<void()> changes[] = {[] {}, [&] { movingQuote->setValue(0.259); }, [&] { moveTo(today + 46); },
                                             [&] { curve.linkTo(risingCurve(today, 0.025)); }};
    for (const auto& change : changes) {
        change();
        // The quoted volatility is flat over a whole cap, while the stripped ones differ from
        // caplet to caplet, so prices are compared instead of volatilities.
        for (Size i = 0; i < tenors.size(); ++i)
            for (Size j = 0; j < strikes.size(); ++j)
                EXPECT_NEAR(capValue(tenors[i], strikes[j], stripped),
                            capValue(tenors[i], strikes[j], quotes[i][j], dayCounter), 1e-5);
        for (Size i = 0; i < atmTenors.size(); ++i) {
            // The at-the-money strike depends on the curve and the date, so the expected price is
            // worked out again after each change.
            const Real quotedValue = capValue(atmTenors[i], nullReal, atmVols[i], dayCounter);
            EXPECT_NEAR(second->atmCapFloorPrices()[i], quotedValue, 1e-14);
            EXPECT_NEAR(capValue(atmTenors[i], nullReal, corrected), quotedValue, 1e-7);
        }
        // The two-year cap has three caplets, and the optionlet after them gets its point too.
        EXPECT_EQ(second->optionletStrikes(3).size(), strikes.size() + 3);
        // Optionlet 3 fixes at two years and still takes a point from each of the 2-, 4- and
        // 10-year caps, hence three extra strikes. Optionlet 4 is beyond the reach of the 2-year
        // cap and takes two.
        EXPECT_EQ(second->optionletStrikes(4).size(), strikes.size() + 2);
        // The switch strike must not drift with quotes, date or curve.
        EXPECT_EQ(first->switchStrike(), switchStrike);
    }
}

// The comparison at the end is exact. A root search started from the previous volatilities would
// converge within tolerance but to different last digits, and the result would then depend on the
// history of the object.
TEST_F(CapletVolatilities, AStripperRecalculatedAnswersAsAFreshOne) {
    const Structure stripped = adapted(stripper());
    const auto everyCap = [&](const Structure& structure) {
        std::vector<Real> values;
        for (const Period& tenor : tenors)
            for (const Rate strike : strikes)
                values.push_back(capValue(tenor, strike, structure));
        return values;
    };
    // The values are thrown away; the call is there to make the stripping run in this state.
    // Without the reads here and after the change to 0.259, the stripper might never have
    // calculated with the other quote.
    everyCap(stripped);
    movingQuote->setValue(0.259);
    everyCap(stripped);
    movingQuote->setValue(0.262);
    EXPECT_EQ(everyCap(stripped), everyCap(adapted(stripper())));
}

/// Caplet volatilities that fall with the fixing time and smile in the strike.
class KnownCaplets : public OptionletVolatilityStructure {
public:
    explicit KnownCaplets(Date reference)
        : OptionletVolatilityStructure(reference, TARGET(), Following, Actual365Fixed()) {}

    // Static, so that tests can evaluate the true volatility without a structure. At t = 0 and a
    // strike of 3.5% it gives 0.28 and falls towards 0.18 with time; a strike of 6% adds 20 *
    // 0.025² = 0.0125.
    static Volatility at(Time t, Rate strike) {
        return 0.18 + 0.1 * std::exp(-0.5 * t) + 20.0 * (strike - 0.035) * (strike - 0.035);
    }
    Date maxDate() const override { return Date::maxDate(); }
    Rate minStrike() const override { return 0.0; }
    Rate maxStrike() const override { return 1.0; }

private:
    using OptionletVolatilityStructure::volatilityImpl;
    Volatility volatilityImpl(Time t, Rate strike) const override { return at(t, strike); }
    boost::shared_ptr<SmileSection> smileSectionImpl(Time) const override { ZT_FAIL("no smile sections"); }
};

TEST_F(CapletVolatilities, StrippingRecoversAKnownSurfaceThatIsNotFlat) {
    // A cap of every length that the stripper lays out, so that the term volatilities need no interpolation.
    std::vector<Period> lengths;
    // Nine lengths, from 12 to 60 months. Each is one caplet longer than the one before and the
    // first holds a single caplet, so the difference between neighbouring cap prices isolates one
    // caplet, and row i of the result belongs to lengths[i].
    for (Integer months = 12; months <= 60; months += 6)
        lengths.push_back(months * Months);
    const std::vector<Rate> levels{0.02, 0.03, 0.045, 0.06};
    // Prices the cap with a separate volatility for each caplet, then looks for the one flat
    // volatility that gives the same price. That is the form in which caps are quoted. The
    // tolerance of 1e-12 keeps the search error far below the 1e-6 allowed in the checks.
    const auto impliedVolatility = [&](Period length, Rate strike, const Structure& caplets) {
        const boost::shared_ptr<CapFloor> cap =
            MakeCapFloor(CapFloor::Cap, length, euribor, strike)
                .withPricingEngine(boost::make_shared<BlackCapFloorEngine>(curve, caplets));
        return cap->impliedVolatility(cap->NPV(), curve, 0.25, 1e-12, 100);
    };
    const Structure known(boost::make_shared<KnownCaplets>(today));
    std::vector<std::vector<Volatility>> termVolatilities;
    QuoteRows rows;
    for (const Period length : lengths) {
        std::vector<Volatility> row;
        for (const Rate strike : levels)
            row.push_back(impliedVolatility(length, strike, known));
        termVolatilities.push_back(row);
        rows.push_back(makeQuoteHandles(row));
    }

    const auto stripped = boost::make_shared<OptionletStripper1>(surfaceOf(lengths, levels, rows), euribor);
    ASSERT_EQ(stripped->optionletCount(), lengths.size());
    for (Size i = 0; i < lengths.size(); ++i)
        for (Size j = 0; j < levels.size(); ++j)
            EXPECT_NEAR(stripped->optionletVolatilities(i)[j],
                        KnownCaplets::at(stripped->optionletFixingTimes()[i], levels[j]), 1e-6)
                << lengths[i] << " " << levels[j];

    // The one-year cap at 6 % is worth 3e-8, but its volatility is as plain to see as any other.
    const Structure adapter = adapted(stripped);
    // Closes the circle: the stripped caplets, read through the adapter, must imply the term
    // volatilities that went into the stripping.
    for (Size i = 0; i < lengths.size(); ++i)
        for (Size j = 0; j < levels.size(); ++j)
            EXPECT_NEAR(impliedVolatility(lengths[i], levels[j], adapter), termVolatilities[i][j], 1e-6)
                << lengths[i] << " " << levels[j];
}

TEST_F(CapletVolatilities, StrippingRecoversFromQuotesThatLeaveNoUsableStart) {
    const auto level = boost::make_shared<SimpleQuote>(0.0);
    // All four entries share one quote, so setting level moves the whole grid and keeps it flat.
    const QuoteRows flat(2, std::vector(2, Handle<Quote>(level)));
    // Built while the quotes are still zero, and one object is kept for both rounds, so that
    // whatever a bad calculation leaves behind is still there for the next.
    const OptionletStripper1 table(surfaceOf({1 * Years, 2 * Years}, {0.01, 0.06}, flat), euribor);
    for (const Volatility mistake : {0.0, 20.0}) {
        level->setValue(mistake);
        // Runs the stripping on the mistaken quotes; it has to get through without throwing. Back
        // at a flat 0.5, each caplet must have a volatility of 0.5 again, since caps that all
        // share one volatility leave no other answer.
        table.optionletPrices();
        level->setValue(0.5);
        EXPECT_NEAR(table.optionletVolatilities(0)[1], 0.5, 1e-4);
    }

    // At 1% beside about 26% for its neighbours, the 3-year quote makes a longer contract worth
    // less than a shorter one. The optionlet between them would need a price that no volatility
    // can produce.
    movingQuote->setValue(0.01);
    EXPECT_FAILS(stripper()->optionletPrices(), "could not bootstrap optionlet:\n type:    Put\n strike:  3.0");
}

TEST_F(CapletVolatilities, ATableIsLinearInStrikeAndThenInTime) {
    const std::vector dates{today + 365, today + 732, today + 1096};
    const auto table =
        tableOf(dates, {0.02, 0.03, 0.05}, quoted({{0.30, 0.24, 0.22}, {0.26, 0.22, 0.21}, {0.1, 0.1, 0.1}}));
    const Structure vols = adapted(table);
    // Interpolation weights are ratios of day counts between fixed dates, so moving the evaluation
    // date by 46 days must leave these volatilities as they were.
    for (const Date date : {today, today + 46}) {
        moveTo(date);
        EXPECT_NEAR(vols->volatility(dates[1], 0.03), 0.22, 1e-15);
        // Strike first: 4% lies halfway between 3% and 5%, giving 0.23 in the first row and 0.215
        // in the second. Then time: 100 of the 367 days between the rows bring 0.23 down to about
        // 0.2259.
        EXPECT_NEAR(vols->volatility(dates[0] + 100, 0.04), 0.23 - 0.015 * 100 / 367, 1e-15);
        // Below the strikes each optionlet holds its first strike's volatility; before the first fixing the line
        // through the first two goes on.
        EXPECT_NEAR(vols->volatility(dates[0] - 100, 0.01, true), 0.30 + 0.04 * 100 / 367, 1e-15);
        EXPECT_NEAR(vols->volatility(dates[1], 0.5, true), 0.21, 1e-15);
    }
    EXPECT_FAILS(vols->volatility(dates[0], 0.01), "outside the curve domain [0.02,0.05]");
    EXPECT_FAILS(vols->volatility(dates[2] + 1, 0.03), "past max curve date");
    // Past the last fixing the volatility is held flat, unlike before the first one, where the
    // line is continued.
    EXPECT_NEAR(vols->volatility(dates[2] + 3650, 0.03, true), 0.1, 1e-15);
    EXPECT_FAILS(vols->smileSection(0.0)->volatility(0.03), "");

    // Through four strikes the smile is the one cubic.
    const auto cubic = [](Rate k) { return 0.2 + 1000.0 * (k - 0.03) * (k - 0.03) * (k - 0.01); };
    const std::vector smile{cubic(0.02), cubic(0.03), cubic(0.04), cubic(0.06)};
    const Structure fourStrikes = adapted(tableOf({dates[0], dates[1]}, strikes, quoted({smile, smile})));
    // cubic(0.05) is 0.216, whereas a straight line from 0.203 at 4% to 0.245 at 6% would give
    // 0.224. The smile section is therefore not the linear read that volatility() makes. Both rows
    // hold the same smile, so the time of 1.5 has no influence.
    EXPECT_NEAR(fourStrikes->smileSection(1.5)->volatility(0.05), cubic(0.05), 1e-14);

    RelinkableHandle<OptionletVolatilityStructure> base(vols.currentLink());
    const auto spreaded = boost::make_shared<SpreadedOptionletVolatility>(base, Handle<Quote>(movingQuote));
    // Taken before the quote changes, to show that a section already handed out follows the
    // spread: at 2% it later gives 0.26 - 0.25 = 0.01. At 3% the sum is 0.22 - 0.25 = -0.03, which
    // is refused rather than returned.
    const auto section = spreaded->smileSection(dates[1]);
    movingQuote->setValue(-0.25);
    EXPECT_FAILS(spreaded->volatility(dates[1], 0.03), "the structure gives -0.03");
    EXPECT_NEAR(section->volatility(0.02), 0.01, 1e-15);
    base.linkTo(spreaded);
    EXPECT_FAILS(spreaded->volatility(dates[1], 0.03), "defined in terms of itself");
    // The structure holds this handle and the handle now holds the structure. Unless the link is
    // cut, neither reference count reaches zero and both leak.
    base.linkTo({});
}

class AtmVolatilities : public CapletVolatilities {
protected:
    // Uses the 3% column as at-the-money quotes, so movingQuote is the 3-year point. A single flag
    // applies to all tenors, which is why {true} serves as the default for five of them.
    auto abcdCurve(const std::vector<bool>& isIncluded = {true}) const {
        std::vector<Handle<Quote>> vols;
        for (const auto& row : quotes)
            vols.push_back(row[1]);
        return boost::make_shared<AbcdAtmVolCurve>(0, calendar, tenors, vols, isIncluded, Following, dayCounter);
    }
};

TEST_F(AtmVolatilities, AnAbcdCurveRecoversTheShapeOfItsIncludedQuotes) {
    const AbcdFunction shape(0.02, 0.12, 0.7, 0.14);
    std::vector<Period> years;
    std::vector<Volatility> vols;
    for (Integer n = 1; n <= 10; ++n) {
        // emplace_back returns the new element, so the tenor is stored and used in one step. The
        // time has to come from the same calendar and day counter as the curve's own, or the fit
        // would not recover the shape's parameters.
        const Time t = dayCounter.yearFraction(today, calendar.advance(today, years.emplace_back(n * Years)));
        vols.push_back(shape.volatility(0.0, t, t));
    }
    // Keeps the true 4-year volatility and puts 0.9 in its place. As that tenor is excluded below,
    // the curve should still return the true value there; any influence of the 0.9 would be plain
    // to see.
    const Volatility leftOut = std::exchange(vols[3], 0.9);
    std::vector isIncluded(10, true);
    isIncluded[3] = false;

    const AbcdAtmVolCurve atm(0, calendar, years, makeQuoteHandles(vols), isIncluded, Following, dayCounter);
    EXPECT_NEAR(atm.atmVol(4 * Years), leftOut, 1e-5);
    EXPECT_NEAR(atm.c(), 0.7, 1e-3);
    EXPECT_LT(atm.maxError(), 1e-4);
    EXPECT_EQ(atm.optionTenorsInInterpolation()[3], 5 * Years);
    // Before the first tenor, and past the last where extrapolation is allowed, the curve follows the fitted shape.
    for (const bool extrapolate : {false, true})
        EXPECT_NEAR(atm.atmVol(0.5, extrapolate), shape.volatility(0.0, 0.5, 0.5), 1e-4);
    EXPECT_NEAR(atm.atmVol(15.0, true), shape.volatility(0.0, 15.0, 15.0), 1e-4);
    EXPECT_FAILS(atm.atmVol(15.0), "is past max curve time");
    EXPECT_FAILS(abcdCurve({}), "option tenors (5) and number of inclusion's flags (0)");
    EXPECT_FAILS(abcdCurve({false}), "at least 2 required, 0 provided");
}

TEST_F(AtmVolatilities, AnAbcdCurveFollowsItsQuotesAndTheDate) {
    const auto atm = abcdCurve();
    movingQuote->setValue(0.27);
    EXPECT_NEAR(atm->rmsError(), abcdCurve()->rmsError(), 1e-4);
    // Four parameters cannot in general pass through five quotes, yet the curve returns the quote
    // to 1e-14. Its values are thus more than the bare fitted shape, and rmsError measures what
    // the fit alone leaves over.
    EXPECT_NEAR(atm->atmVol(3 * Years), 0.27, 1e-14);

    // The quote is emptied before the date moves, so the fit cannot run. Dates depend on the
    // calendar and tenors alone and must still be available; volatilities are read again once the
    // quote has a value.
    movingQuote->reset();
    moveTo(today + 46);
    EXPECT_EQ(atm->optionDates().back(), Date(29, April, 2024));
    EXPECT_EQ(atm->maxDate(), Date(29, April, 2024));
    movingQuote->setValue(0.26);
    // Variance is volatility squared times time, and the 10-year date lies 3654 days after the
    // moved reference date: about 0.5388.
    EXPECT_NEAR(atm->atmVariance(10 * Years), 0.232 * 0.232 * 3654 / 365, 1e-14);
}

TEST_F(AtmVolatilities, AnAbcdCurveRecoversFromAMistypedQuote) {
    const std::vector<Period> years{1 * Years, 2 * Years, 3 * Years, 5 * Years, 7 * Years, 10 * Years, 20 * Years};
    std::vector<Handle<Quote>> quotes = makeQuoteHandles({0.18, 0.205, 0.21, 0.2, 0.19, 0.175, 0.155});
    quotes[2] = Handle<Quote>(movingQuote);
    // Slips of the decimal point in 0.21. Each round begins with the right value and a new curve,
    // so one mistake cannot affect the next.
    for (const Volatility mistake : {0.021, 2.1, 21.0}) {
        movingQuote->setValue(0.21);
        const AbcdAtmVolCurve atm(0, calendar, years, quotes, {true}, Following, dayCounter);
        // 18 months lies between two tenors, where the value depends on the fitted parameters. At
        // a quoted tenor the quote alone would hide a bad fit.
        const Volatility before = atm.atmVol(18 * Months);
        movingQuote->setValue(mistake);
        // Reading the error forces a fit to the mistaken quote. Without it the curve might go
        // straight from one good state to the next and the test would prove nothing.
        EXPECT_GT(atm.rmsError(), 0.01);
        movingQuote->setValue(0.21);
        EXPECT_NEAR(atm.atmVol(18 * Months), before, 1e-6) << mistake;
    }
}

TEST_F(AtmVolatilities, AnAbcdCurveRefitsAsAFreshOneWould) {
    const std::vector<Period> years{1 * Years, 2 * Years, 3 * Years, 5 * Years, 7 * Years, 10 * Years};
    const std::vector<Handle<Quote>> quotes = makeQuoteHandles({0.2, 0.23, 0.5, 0.21, 0.2, 0.18});
    const std::vector<bool> included{true, true, false, true, true, true};
    const AbcdAtmVolCurve fresh(0, calendar, years, quotes, included, Following, dayCounter);
    const Volatility vol = fresh.atmVol(18 * Months);
    const Real k = fresh.k(1.5);
    AbcdAtmVolCurve atm(0, calendar, years, quotes, included, Following, dayCounter);
    for (int recalculation = 0; recalculation < 4; ++recalculation) {
        // Marks the curve as out of date without changing any input. The next read fits again and
        // must match to the last bit, which holds only if the search does not start from its
        // previous result.
        atm.update();
        EXPECT_EQ(atm.atmVol(18 * Months), vol) << recalculation;
        EXPECT_EQ(atm.k(1.5), k) << recalculation;
    }
}

TEST_F(AtmVolatilities, ASabrSurfaceFitsTheSmileOfItsSpreads) {
    const Handle<BlackAtmVolCurve> atm(abcdCurve());
    const Date expiry(11, March, 2016);
    const Time t = (expiry - today) / 365.0;
    const Rate forward = euribor->fixing(expiry);
    const SabrParameters truth{0.045, 0.5, 0.4, -0.2};
    const std::vector<Spread> offsets{-0.015, -0.005, 0.0, 0.01, 0.03};
    std::vector<Volatility> spreads;
    for (const Spread offset : offsets)
        spreads.push_back(sabrVolatility(forward + offset, forward, t, truth) - atm->atmVol(expiry));

    const std::vector<Period> two{1 * Years, 2 * Years};
    // The expiry falls between the two option dates. Giving both rows the same spreads means that
    // interpolation in time leaves them unchanged.
    const auto surface = boost::make_shared<SabrVolSurface>(euribor, atm, two, offsets, quoted({spreads, spreads}));
    EXPECT_NEAR(surface->smileSection(t)->volatility(forward + 0.02), sabrVolatility(forward + 0.02, forward, t, truth),
                1e-4);
    // The surface's own ATM volatility includes the spread at offset zero, so it is the SABR value
    // and not that of the curve underneath.
    EXPECT_NEAR(surface->atmVol(expiry), sabrVolatility(forward, forward, t, truth), 1e-4);

    for (Date date = today + 400; date < today + 800; ++date) {
        if (calendar.isBusinessDay(date)) {
            // Dividing by 365 and multiplying back can land just below a whole number of days.
            // Truncating there would return the day before, hence the run over 400 dates.
            ASSERT_EQ(surface->smileSection((date - today) / 365.0)->exerciseDate(), date);
        }
    }
    EXPECT_FAILS(surface->smileSection(1e300, true), "past the last possible date");

    // An object that calculates on demand may pass on a change only if it has been read since the
    // last one, so it is read before listening starts.
    surface->atmVol(expiry);
    Testing::Listener listener(surface);
    movingQuote->setValue(0.27);
    EXPECT_GT(listener.heard(), 0);
    curve.linkTo(risingCurve(today, 0.02));
    EXPECT_GT(listener.heard(), 0);

    const SabrVolSurface sloped(euribor, atm, two, {0.0, 0.01, 0.02}, quoted({{0.0, 0.01, 0.02}, {0.0, 0.03, 0.06}}));
    EXPECT_EQ(sloped.optionDateFromTenor(2 * Years), Date(15, March, 2016));
    // The option dates are 365 and 733 days from today, so day 465 is 100 of 368 days along: 0.01
    // rises to about 0.0154.
    EXPECT_NEAR(sloped.volatilitySpreads(today + 465)[1], 0.01 + 0.02 * 100 / 368, 1e-15);
    moveTo(today + 46);
    EXPECT_NEAR(sloped.volatilitySpreads(2 * Years)[1], 0.03, 1e-15);

    EXPECT_FAILS(SabrVolSurface(euribor, atm, two, offsets, quoted({spreads})), "number of volatility rows (1)");
    EXPECT_FAILS(SabrVolSurface(euribor, atm, two, offsets, quoted({spreads, {0.0}})), "columns (1) in the 2nd row");
    EXPECT_FAILS(SabrVolSurface(euribor, atm, {two[1], two[0]}, offsets, quoted({spreads, spreads})),
                 "non increasing option times");
}

TEST_F(AtmVolatilities, ASabrSurfaceOnThreeSpreadsKeepsBetaAtItsGuess) {
    const Handle<BlackAtmVolCurve> atm(abcdCurve());
    const Date expiry(11, March, 2016);
    const Time t = (expiry - today) / 365.0;
    const Rate forward = euribor->fixing(expiry);
    const Real alpha = 0.045, beta = 0.5, nu = 0.4, rho = -0.2;
    // The reference smile comes from a test helper instead of sabrVolatility, so this fit is
    // measured against a separately written formula.
    const auto hagan = [&](Rate strike) { return Testing::haganAsPrinted(strike, forward, t, alpha, beta, nu, rho); };
    const std::vector<Spread> offsets{-0.01, 0.005, 0.02};
    std::vector<Volatility> spreads;
    for (const Spread offset : offsets)
        spreads.push_back(hagan(forward + offset) - atm->atmVol(expiry));

    const std::vector<Period> two{1 * Years, 2 * Years};
    const SabrVolSurface surface(euribor, atm, two, offsets, quoted({spreads, spreads}));
    // The surface returns the general smile type; the cast reaches the fitted parameters.
    const auto smile = boost::dynamic_pointer_cast<SabrInterpolatedSmileSection>(surface.smileSection(t));
    ASSERT_TRUE(smile);
    // Three points cannot determine four parameters. Beta stays fixed, so it is compared exactly,
    // while the other three are found by search and get a tolerance.
    EXPECT_EQ(smile->beta(), 0.5);
    EXPECT_NEAR(smile->alpha(), alpha, 1e-5);
    EXPECT_NEAR(smile->nu(), nu, 1e-4);
    EXPECT_NEAR(smile->rho(), rho, 1e-4);
    // None of these offsets was fitted, and the first and last lie outside the quoted range.
    for (const Spread offset : {-0.015, -0.005, 0.01, 0.03})
        EXPECT_NEAR(smile->volatility(forward + offset), hagan(forward + offset), 1e-6) << offset;

    EXPECT_FAILS(SabrVolSurface(euribor, atm, two, {-0.01, 0.01}, quoted({{0.0, 0.0}, {0.0, 0.0}})),
                 "too few strike spreads (2) to fit a SABR smile: at least 3 required");
}

} // namespace
