/*
 * Turns x values and quotes into interpolations that follow those quotes, and builds surfaces over
 * fixed grids. The base constructor sorts and merges the nodes; a derived constructor then builds
 * the library object on them and passes it to `hold`. After that, `performCalculations` rereads
 * the quotes into the same ordinates and updates that object. A surface has no quotes, so its grid
 * is checked once, on construction.
 */
#include "zto/interpolation.hpp"

#include "rv/enumerations.hpp"
#include "rv/excel/arguments.hpp"
#include "rv/excel/results.hpp"
#include "zt/quotes/derivedquote.hpp"
#include "zt/quotes/quote.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ZantorAddin {

namespace {

template <class Creator, class Result>
Creator creatorNamed(const std::string& scheme) {
    return Ravlin::EnumClassRegistry::instance().get<Creator>(Ravlin::typeName<Result>(), scheme);
}

/// A y value as a cell shows it.
std::string valueOf(const Zantor::Handle<Zantor::Quote>& quote) {
    return Zantor::givesValue(quote) ? Ravlin::toText(quote->value()) : "a quote without a value";
}

// Compares neighbours, so 1, 2, 2 fails with "2 follows 2". A NaN beside another value fails too,
// as no comparison with it holds; fewer than two values pass.
void requireIncreasing(const std::vector<Real>& nodes, const char* axis) {
    for (Size i = 1; i < nodes.size(); ++i)
        ZT_REQUIRE(nodes[i - 1] < nodes[i],
                   axis << " values must increase strictly, but " << nodes[i] << " follows " << nodes[i - 1]);
}

} // namespace

Interpolation::Interpolation(const std::vector<Real>& x, const Quotes& y) {
    Ravlin::requireMatchingLength("YArray", y.size(), "XArray", x.size());
    if (x.size() < 2)
        Ravlin::fail("argument 'XArray': ", x.size(), " given: at least ", 2, " are needed");
    // A NaN would leave the sort below without a consistent order.
    for (const Real node : x)
        ZT_REQUIRE(std::isfinite(node), "x values must be finite numbers");

    // Places are sorted instead of values, which keeps x and y paired and lets a refusal name the
    // places as given: x of 3, 1, 3 gives the order 1, 0, 2.
    std::vector<Size> order(x.size());
    std::iota(order.begin(), order.end(), Size{0});
    std::ranges::stable_sort(order, {}, [&](Size i) { return x[i]; });

    // A node given twice stands once where both give it the same quote, or the same value, as two equal numbers do.
    Size kept = 0;
    for (const Size i : order) {
        if (!x_.empty() && x[i] == x_.back()) {
            // The sort keeps equal x in their order: `kept` comes first.
            if (y[i] == quotes_.back())
                continue;
            if (!Zantor::givesValue(y[i]) || !Zantor::givesValue(y[kept]) || y[i]->value() != y[kept]->value())
                Ravlin::failGivenTwice("XArray", Ravlin::toText(x[i]), kept, i, valueOf(y[kept]), valueOf(y[i]));
            // For x of 3, 1, 3 with two separate quotes of value 5, this records node 1, first 0,
            // second 2. Observing the repeated quote lets a change in it alone bring on the
            // comparison in `performCalculations`.
            repeats_.push_back({x_.size() - 1, kept, i, y[i]});
            registerWith(y[i]);
            continue;
        }
        kept = i;
        x_.push_back(x[i]);
        quotes_.push_back(y[i]);
        y_.push_back(Zantor::givesValue(y[i]) ? y[i]->value() : 1.0);
        registerWith(y[i]);
    }
}

void Interpolation::hold(shared_ptr<Zantor::Interpolation> interpolation) {
    setLibraryObject(interpolation);
    interpolation_ = std::move(interpolation);
}

bool Interpolation::quoted() const {
    return std::ranges::all_of(quotes_, Zantor::givesValue) &&
           std::ranges::all_of(repeats_, [](const Repeat& repeat) { return Zantor::givesValue(repeat.quote); });
}

// Overwrites `y_` without resizing it, because the library object refers to its storage. The
// ordinates are refreshed first, so that each repeat is compared with its node's present value,
// and a disagreement throws before the update.
void Interpolation::performCalculations() const {
    for (Size i = 0; i < y_.size(); ++i)
        y_[i] = quotes_[i]->value();
    for (const Repeat& repeat : repeats_)
        if (const Real value = repeat.quote->value(); value != y_[repeat.node])
            Ravlin::failGivenTwice("XArray", Ravlin::toText(x_[repeat.node]), repeat.first, repeat.second,
                                   Ravlin::toText(y_[repeat.node]), Ravlin::toText(value));
    interpolation_->update();
}

GenericInterp::GenericInterp(const std::string& scheme, const std::vector<Real>& x, const Quotes& y)
    : Interpolation(x, y) {
    const auto create = creatorNamed<InterpolationCreator, Zantor::Interpolation>(scheme);
    // The parameters hide the accessors of the same names: they are the caller's unsorted lists,
    // while the accessors view storage that this object owns.
    hold(boost::make_shared<Zantor::Interpolation>(create(this->x(), this->y())));
}

Interpolation2D::Interpolation2D(const std::string& scheme, std::vector<Real> x, std::vector<Real> y, Matrix z)
    : x_(std::move(x)), y_(std::move(y)), z_(std::move(z)) {
    // Rows go with y and columns with x: 3 x values and 2 y values need 2 rows of 3 columns.
    Ravlin::requireMatchingLength("YArray", y_.size(), "ZMatrix", z_.rows(), nullptr, "rows");
    Ravlin::requireMatchingLength("XArray", x_.size(), "ZMatrix", z_.columns(), nullptr, "columns");
    const auto create = creatorNamed<Interpolation2DCreator, Zantor::Interpolation2D>(scheme);
    requireIncreasing(x_, "x");
    requireIncreasing(y_, "y");
    setLibraryObject(boost::make_shared<Zantor::Interpolation2D>(create(x_, y_, z_)));
}

} // namespace ZantorAddin
