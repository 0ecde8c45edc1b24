// The categories interpolation, matrix and optimization.

#include "tests/support/worksheet.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Testing;

using InterpolationCells = WorksheetTest;
using MatrixCells = WorksheetTest;
using OptimizationCells = WorksheetTest;

// Sampling at 1.25, off centre in the nearly flat segment from 2 to 2.01, gives the four simple
// schemes four different values: the right node 2.01, the left node 2.0, 2 + 0.25·0.01 = 2.0025,
// and the geometric 2·1.005^0.25, about 2.002495. A name bound to the wrong scheme therefore
// shows. The cubic schemes have no such short closed form, so they are compared with
// ztCubicInterpolation built from explicit arguments.
TEST_F(InterpolationCells, EachNameBuildsItsScheme) {
    const Value x = column({0, 1, 2, 3});
    const Value y = column({1.0, 2.0, 2.01, 6.0});
    // The logarithms of y, so that a logarithmic scheme through y can be compared with the
    // exponential of the plain scheme through these.
    const Value logY = column({0.0, std::log(2.0), std::log(2.01), std::log(6.0)});
    // Takes an object's id, not the object: the id that create returns is handed straight to the
    // worksheet function, as a cell reference would do it.
    const auto at = [&](const std::string& id) { return call("ztInterpolationInterpolate", id, 1.25).number(); };
    const auto named = [&](const Value& scheme) { return at(create("ztInterpolation", "", scheme, x, y)); };

    EXPECT_EQ(named("BackwardFlat"), 2.01);
    EXPECT_EQ(named("ForwardFlat"), 2.0);
    // Written in lower case while the other names are capitalised: the scheme's text is matched
    // without regard to case.
    EXPECT_DOUBLE_EQ(named("linear"), 2.0025);
    EXPECT_DOUBLE_EQ(named("LogLinear"), 2.0 * std::pow(1.005, 0.25));
    // Pins the two defaults, which differ: ztInterpolation without a type is the monotonic natural
    // spline, whereas ztCubicInterpolation without further arguments is Kruger with the monotonic
    // filter on.
    EXPECT_EQ(named(omitted), named("MonotonicCubicNaturalSpline"));
    EXPECT_EQ(at(create("ztCubicInterpolation", "", x, y)),
              at(create("ztCubicInterpolation", "", x, y, "Kruger", true)));

    // Each row ties two scheme names, one through y and one through log y, to the approximation
    // and monotonic flag that must reproduce them. A new cubic name needs its row here to be
    // covered by the loop.
    const struct {
        const char *plain, *logarithmic, *approximation;
        bool monotonic;
    } cubics[] = {
        {"CubicNaturalSpline", "LogCubicNaturalSpline", "Spline", false},
        {"MonotonicCubicNaturalSpline", "MonotonicLogCubicNaturalSpline", "Spline", true},
        {"Parabolic", "LogParabolic", "Parabolic", false},
        {"MonotonicParabolic", "MonotonicLogParabolic", "Parabolic", true},
        {"FritschButlandCubic", "FritschButlandLogCubic", "FritschButland", false},
        {"KrugerCubic", "KrugerLogCubic", "Kruger", false},
    };
    for (const auto& c : cubics) {
        const auto through = [&](const Value& values) {
            return at(create("ztCubicInterpolation", "", x, values, c.approximation, c.monotonic));
        };
        // Exact equality holds because both sides run the same computation on the same nodes. The
        // logarithmic one below goes through log and exp, which round, so it is allowed the few
        // last places of EXPECT_DOUBLE_EQ.
        EXPECT_EQ(named(c.plain), through(y)) << c.plain;
        EXPECT_DOUBLE_EQ(named(c.logarithmic), std::exp(through(logY))) << c.logarithmic;
    }
}

// The nodes are x³ + 2x² at 1, 2 and 4: 3, 16 and 96. A spline whose end conditions are the
// cubic's own, slope 3 + 4 = 7 at 1 and curvature 24 + 4 = 28 at 4, must return that cubic
// everywhere, so each reader below has an exact expected value. The nodes are given out of order
// and must be sorted together with their values.
TEST_F(InterpolationCells, ASplineWithExactEndsIsTheCubicItself) {
    // x³ + 2x², with its slope at 1 and its curvature at 4.
    run(R"(f = ztCubicInterpolation("f", {4,1,2}, {96,3,16}, "Spline", FALSE, "FirstDerivative", 7,
                                    "SecondDerivative", 28))");
    // 3.375 + 4.5 = 7.875 at 1.5, and 27 + 18 = 45 at 3; the derivatives at 3 follow as 27 + 12 =
    // 39 and 18 + 4 = 22.
    EXPECT_CELLS_NEAR(eval("ztInterpolationInterpolate(f, {1.5,3})"), {7.875, 45.0}, 1e-12);
    EXPECT_CELLS_NEAR(eval("ztInterpolationDerivative(f, 3)"), {39.0}, 1e-12);
    EXPECT_CELLS_NEAR(eval("ztInterpolationSecondDerivative(f, 3)"), {22.0}, 1e-12);
    // The primitive counts from the first node: x⁴/4 + 2x³/3 is 106.666… at 4 and 0.91666… at 1,
    // which leaves 105.75.
    EXPECT_CELLS_NEAR(eval("ztInterpolationPrimitive(f, 4)"), {105.75}, 1e-12);
    // There is one coefficient per segment, taken at its left node, 1 or 2: A is the slope (7,
    // 20), B half the curvature (3x + 2, so 5 and 8) and C the cubic term, 1 in both.
    EXPECT_CELLS_NEAR(eval("ztCubicInterpolationACoefficients(f)"), {7.0, 20.0}, 1e-12);
    EXPECT_CELLS_NEAR(eval("ztCubicInterpolationBCoefficients(f)"), {5.0, 8.0}, 1e-12);
    EXPECT_CELLS_NEAR(eval("ztCubicInterpolationCCoefficients(f)"), {1.0, 1.0}, 1e-12);
    // The integral accumulated up to each segment's start: nothing before 1, and 28/3 - 11/12 =
    // 101/12 from 1 to 2.
    EXPECT_CELLS_NEAR(eval("ztCubicInterpolationPrimitiveConstants(f)"), {0.0, 101.0 / 12.0}, 1e-12);
    // One flag per node, hence three where the coefficients have two; with the monotonic filter
    // off none is set.
    EXPECT_EQ(eval("ztCubicInterpolationMonotonicityAdjustments(f)"), column({false, false, false}));
    EXPECT_EQ(eval("ztInterpolationXmin(f)"), 1);
    EXPECT_EQ(eval("ztInterpolationXmax(f)"), 4);

    run(R"(g = ztMixedLinearCubicInterpolation("g", {4,1,2}, {96,3,16}, 1, "Spline", FALSE, "FirstDerivative", 7,
                                               "SecondDerivative", 28))");
    // Switching at node 1, counted from 0, makes the piece from 1 to 2 linear, so 1.5 gives (3 +
    // 16)/2 = 9.5. The 45 at 3 shows that the cubic part is still fitted from the first node: the
    // slope 7 belongs to x = 1, and the cubic's slope at 2 is 20.
    EXPECT_CELLS_NEAR(eval("ztInterpolationInterpolate(g, {1.5,3})"), {9.5, 45.0}, 1e-12);
}

// A periodic spline needs both ends periodic, three nodes and equal end values; each refusal names what is wrong,
// and the values read from a quote are checked whenever they are read.
TEST_F(InterpolationCells, APeriodicSplineNamesWhatItsEndsNeed) {
    // Leaves free just what the refusals vary, the nodes and the two end types; the zeros are the
    // values of the end conditions.
    const auto spline = [](const Value& x, const Value& y, const char* left, const char* right) {
        return std::vector<Value>{"p", x, y, "Spline", false, left, 0, right, 0};
    };
    const Value x = row({1, 2, 3, 4});
    // In the first two cases the end values agree and there are four nodes, so the lone Periodic
    // end is what gets refused, and the argument named is the other end, the one to change. The
    // last two cases break the equal-ends rule, once for each constructor.
    expectRefusals({
        {"ztCubicInterpolation", spline(x, row({1, 2, 3, 1}), "Periodic", "NotAKnot"),
         "argument 'RightConditionType': LeftConditionType is Periodic, which needs the other end to be Periodic too"},
        {"ztCubicInterpolation", spline(x, row({1, 2, 3, 1}), "NotAKnot", "Periodic"),
         "argument 'LeftConditionType': RightConditionType is Periodic, which needs the other end to be Periodic too"},
        {"ztCubicInterpolation", spline(row({1, 2}), row({1, 1}), "Periodic", "Periodic"),
         "argument 'XArray': Periodic boundary condition requires at least 3 points (2 are given)"},
        {"ztCubicInterpolation", spline(x, row({1, 2, 3, 4}), "Periodic", "Periodic"),
         "argument 'YArray': Periodic boundary condition requires the first and last values to be equal (1 and 4 are "
         "given)"},
        {"ztMixedLinearCubicInterpolation",
         {"p", x, row({1, 2, 3, 4}), 1, "Spline", false, "Periodic", 0, "Periodic", 0},
         "argument 'YArray': Periodic boundary condition requires the first and last values"},
    });

    // The first y is a quote, so whether the ends are equal depends on its current value: 1 agrees
    // with the last node at first.
    run(R"(q = ztSimpleQuote("q", 1)
           f = ztCubicInterpolation("f", {1,2,3,4}, {"q",2,3,1}, "Spline", FALSE, "Periodic", 0, "Periodic", 0))");
    // Through its nodes, with the same slope and curvature at both ends.
    EXPECT_CELLS_NEAR(eval("ztInterpolationInterpolate(f, {2,3})"), {2.0, 3.0}, 1e-14);
    EXPECT_NEAR(eval("ztInterpolationDerivative(f, 1)").number(), eval("ztInterpolationDerivative(f, 4)").number(),
                1e-12);
    EXPECT_NEAR(eval("ztInterpolationSecondDerivative(f, 1)").number(),
                eval("ztInterpolationSecondDerivative(f, 4)").number(), 1e-12);
    // The quote accepts its new value without complaint; the failure appears when the
    // interpolation is next read.
    eval("ztSimpleQuoteSetValue(q, 2)");
    EXPECT_CELL_FAILS(eval("ztInterpolationInterpolate(f, 2.5)"),
                      "argument 'YArray': Periodic boundary condition requires the first and last values to be equal "
                      "(2 and 1 are given)");
    // A failed read does not spoil the object: once the ends agree again, the same f answers as
    // before.
    eval("ztSimpleQuoteSetValue(q, 1)");
    EXPECT_EQ(eval("ztInterpolationInterpolate(f, 2)"), 2);
}

// Two nodes make the cubic a straight line, so expected values follow by hand from (0, 1) and (2,
// q).
TEST_F(InterpolationCells, FollowsItsQuotes) {
    run(R"(q = ztSimpleQuote("q")
           f = ztCubicInterpolation("f", {0,2}, {1,"q"}))");
    // The interpolation can be built on a quote that has no value yet; the missing value is
    // reported by the read.
    EXPECT_CELL_FAILS(eval("ztInterpolationInterpolate(f, 1)"), "invalid SimpleQuote");
    eval("ztSimpleQuoteSetValue(q, 5)");
    // Halfway between 1 and 5. With q at 9 the slope becomes (9 - 1)/2 = 4, held below with a
    // tolerance of zero.
    EXPECT_EQ(eval("ztInterpolationInterpolate(f, 1)"), 3);
    eval("ztSimpleQuoteSetValue(q, 9)");
    EXPECT_CELLS_NEAR(eval("ztCubicInterpolationACoefficients(f)"), {4.0}, 0.0);

    // A new quote under the same name rebuilds the interpolation, which keeps its flag.
    run(R"(A2 = ztExtrapolatorEnableExtrapolation(f)
           q = ztSimpleQuote("q", 3))");
    // Checks two things at once: the slope (3 - 1)/2 = 1 comes from the new quote, giving 1 + 4 =
    // 5, and x = 4 lies beyond the last node 2, which would be refused had the rebuild lost the
    // extrapolation flag.
    EXPECT_EQ(eval("ztInterpolationInterpolate(f, 4)"), 5);
}

// The order of steps matters: the refusals come first, then the permission for a single call, then
// the flag stored on the object, and last its withdrawal.
TEST_F(InterpolationCells, ExtrapolatesOnlyWhenAllowed) {
    run(R"(f = ztInterpolation("f", "Linear", {1,2,3}, {10,30,40}))");
    // In an array a value out of range spoils its own cell and leaves its neighbours. The message
    // counts iterations from 0, so #1 is the second element, 3.5.
    const Value partly = eval("ztInterpolationInterpolate(f, {2;3.5})");
    EXPECT_EQ(partly, column({30, Error::Num}));
    EXPECT_CELL_FAILS(partly, "iteration #1 - argument 'XValues': 3.5 is outside the x range [1, 3], and "
                              "extrapolation is not allowed");
    // The last segment is prolonged: 40 + 0.5·10 = 45. The TRUE is an argument of this call, while
    // the next step sets the flag on f itself.
    EXPECT_EQ(eval("ztInterpolationInterpolate(f, 3.5, TRUE)"), 45);

    run("A1 = ztExtrapolatorEnableExtrapolation(f)");
    EXPECT_EQ(eval("ztInterpolationInterpolate(f, 3.5)"), 45);
    // The range stays that of the nodes although extrapolation is now enabled: 3.5 is still
    // outside.
    EXPECT_EQ(eval("ztInterpolationIsInRange(f, {2,3.5})"), row({true, false}));
    // The function answers TRUE although it was given FALSE, so its result is not the state of the
    // flag; the refused derivative below shows that the flag is off.
    EXPECT_EQ(eval("ztExtrapolatorEnableExtrapolation(f, FALSE)"), true);
    EXPECT_CELL_FAILS(eval("ztInterpolationDerivative(f, 3.5)"), "not allowed");

    // A text that is no number is a fault of the argument, so the whole result is one error,
    // unlike the out-of-range value above that costs a single cell.
    const Value unreadable = eval(R"(ztInterpolationInterpolate(f, {2,"two"}))");
    EXPECT_TRUE(unreadable.isError());
    EXPECT_CELL_FAILS(unreadable, "XValues");
}

// An x given twice is one node where its y values are one: the same handle, or quotes of one value, as two equal
// numbers are, which stand while they agree.
TEST_F(InterpolationCells, MergesNodesOfOneValue) {
    // Each object but "equal" reduces to the nodes (1, 3) and (2, 7), so 1.5 gives 5. They differ
    // in how the repeated x = 2 gets its value: one handle twice, a number twice, or a quote and a
    // number that happen to agree.
    run(R"(q = ztSimpleQuote("q", 7)
           h = ztRelinkableHandleQuote("h", q)
           f = ztInterpolation("f", "Linear", {2,1,2}, {"h",3,"h"})
           equal = ztInterpolation("equal", "Linear", {1,2,2,3}, {1,2,2,3})
           unsorted = ztInterpolation("unsorted", , {2,1,2}, {7,3,7})
           apart = ztInterpolation("apart", "Linear", {2,1,2}, {"q",3,7}))");
    EXPECT_EQ(eval("ztInterpolationInterpolate(f, 1.5)"), 5);
    EXPECT_EQ(eval("ztInterpolationInterpolate(equal, 2.5)"), 2.5);
    EXPECT_EQ(eval("ztInterpolationInterpolate(unsorted, 1.5)"), 5);
    EXPECT_EQ(eval("ztInterpolationInterpolate(apart, 1.5)"), 5);
    // Breaks the agreement after the object was built. The message counts the elements from 1 in
    // the order given, not in sorted order, so the repeated x is found in elements 1 and 3.
    eval("ztSimpleQuoteSetValue(q, 8)");
    EXPECT_CELL_FAILS(eval("ztInterpolationInterpolate(apart, 1.5)"),
                      "argument 'XArray': 2 is given twice, in elements 1 and 3, with the values 8 and 7: each must "
                      "have one value");
    // Restoring 7 makes "apart" readable again, and the second refusal below relies on it too:
    // there "h" must stand for 7.
    eval("ztSimpleQuoteSetValue(q, 7)");
    EXPECT_EQ(eval("ztInterpolationInterpolate(apart, 1.5)"), 5);

    const std::pair<const char*, const char*> refused[] = {
        {R"(ztInterpolation(, "Linear", {1,2,2,3}, {1,2,5,3}))", "2 and 3, with the values 2 and 5"},
        {R"(ztCubicInterpolation(, {2,1,3,2}, {"h",3,1,8}))", "1 and 4, with the values 7 and 8"},
    };
    // Here the values already disagree when the object is asked for, so the constructor's own cell
    // carries the error.
    for (const auto& [formula, elements] : refused)
        EXPECT_CELL_FAILS(eval(formula), std::string("argument 'XArray': 2 is given twice, in elements ") + elements +
                                             ": each must have one value")
            << formula;
}

// Each row breaks one rule and checks that the message names the argument at fault. Elements are
// counted from 1, but SwitchIndex counts nodes from 0, so 2 is refused where there are two nodes.
// In two dimensions the rows of ZMatrix belong to y and its columns to x, and the coordinates are
// not sorted for the caller: {2,1} is refused.
TEST_F(InterpolationCells, RefusesBadNodes) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(ztInterpolation("f"))", "argument 'XArray': none given: it is omitted or empty"},
        {R"(ztInterpolation("f", , {1,2}, {1,2,3}))",
         "argument 'YArray': 3 given, where XArray has 2: they must match"},
        {R"(ztInterpolation("ip", "Linear", {1}, {2}))", "argument 'XArray': 1 given: at least 2 are needed"},
        {R"(ztInterpolation("f", "Cubic", {1,2}, {1,2}))",
         "argument 'InterpolationType': 'Cubic' is not among the texts of Interpolation"},
        // Periodic holds at both ends of a Spline together.
        {R"(ztCubicInterpolation("f", {1,2,3}, {1,2,1}, "Spline", FALSE, "Periodic"))",
         "argument 'RightConditionType': LeftConditionType is Periodic, which needs the other end to be Periodic too"},
        {R"(ztMixedLinearCubicInterpolation("f", {1,2,3}, {1,2,1}, 1, "Spline", FALSE, , , "Periodic"))",
         "argument 'LeftConditionType': RightConditionType is Periodic, which needs the other end to be Periodic too"},
        {R"(ztMixedLinearCubicInterpolation("f", {1,2}, {1,2}, 2))",
         "argument 'SwitchIndex': 2 is no node of XArray, whose 2 nodes are numbered from 0 to 1"},
        {R"(ztMixedLinearCubicInterpolation("f", {1,2}, {1,2}, -1))", "SwitchIndex"},
        {R"(ztInterpolation2D("f", , {1,2,3}, {1,2}, {1,2;3,4;5,6}))",
         "argument 'YArray': 2 given, where ZMatrix has 3 rows: they must match"},
        {R"(ztInterpolation2D("f", , {1,2,3}, {1,2}, {1,2;3,4}))",
         "argument 'XArray': 3 given, where ZMatrix has 2 columns: they must match"},
        {R"(ztInterpolation2D("f", , {1,2}, {2,1}, {1,2;3,4}))",
         "argument 'YArray': 1 in element 2 is not above 2 in element 1"},
    };
    for (const auto& [formula, message] : cases)
        EXPECT_CELL_FAILS(eval(formula), message);
    // Passed as values through call, since a NaN has no literal to write into a formula.
    EXPECT_CELL_FAILS(call("ztInterpolation", "f", "Linear", row({1.0, std::nan("")}), row({1, 2})),
                      "'XArray': not a number in row 1, column 2");
}

// The z values are 0, 1, 0 along x at y = 10 and the same raised by 4 at y = 20, so a quarter of
// the way up in y adds 1 to any row value.
TEST_F(InterpolationCells, TwoDimensions) {
    run(R"(flat = ztInterpolation2D("flat", , {0,1,2}, {10,20}, {0,1,0;4,5,4})
           curved = ztInterpolation2D("curved", "BiCubic", {0,1,2}, {10,20}, {0,1,0;4,5,4}))");
    // Without a type the surface is bilinear. At x = 0.5 it gives 0.5 + 1 = 1.5; at x = 3,
    // extrapolated along the last piece, -1 + 1 = 0.
    EXPECT_CELLS_NEAR(eval("ztInterpolation2DInterpolate(flat, {0.5,3}, 12.5, TRUE)"), {1.5, 0.0}, 1e-15);
    // Along x the natural spline through 0, 1, 0 gives 0.6875 at 0.5, above the linear 0.5; along
    // y two nodes leave a straight line, which adds 1.
    EXPECT_CELLS_NEAR(eval("ztInterpolation2DInterpolate(curved, 0.5, 12.5)"), {1.6875}, 1e-15);
    EXPECT_CELL_FAILS(eval("ztInterpolation2DInterpolate(flat, 1, 21)"),
                      "argument 'YValue': 21 is outside the y range [10, 20], and extrapolation is not allowed");
    // Both coordinates are outside here, and x is the one reported.
    EXPECT_CELL_FAILS(eval("ztInterpolation2DInterpolate(flat, -1, 21)"),
                      "argument 'XValue': -1 is outside the x range [0, 2], and extrapolation is not allowed");
    // 15 lies within the y range but outside the x range, so an exchange of the two axes would be
    // noticed.
    EXPECT_EQ(eval("ztInterpolation2DIsInRange(flat, {1,15}, 15)"), row({true, false}));

    // The suffixes are joined to the common function prefix. zData must come back in the layout it
    // was given in, one row per y.
    const std::pair<const char*, Value> readers[] = {
        {"Xmin", 0},
        {"Xmax", 2},
        {"Xvalues", column({0, 1, 2})},
        {"Ymin", 10},
        {"Ymax", 20},
        {"Yvalues", column({10, 20})},
        {"zData", table({{0, 1, 0}, {4, 5, 4}})},
    };
    for (const auto& [name, expected] : readers)
        EXPECT_EQ(call(std::string("ztInterpolation2D") + name, "flat"), expected) << name;
    EXPECT_CELL_FAILS(eval("ztInterpolationInterpolate(flat, 1)"), "it must be an object of class Interpolation,");
}

TEST_F(MatrixCells, SquareRoots) {
    // L has a zero upper triangle and L·Lᵀ is the matrix: 2·2 = 4, 2·1 = 2, 1·1 + 3·3 = 10. With
    // TRUE, a zero pivot is accepted and leaves a column of zeros, as the singular matrix of ones
    // shows.
    EXPECT_EQ(eval("ztCholeskyDecomposition({4,2;2,10})"), table({{2, 0}, {1, 3}}));
    EXPECT_EQ(eval("ztCholeskyDecomposition({1,1;1,1}, TRUE)"), table({{1, 0}, {1, 0}}));
    // What a decomposition refuses is its matrix, named: {1,2;2,1} leaves 1 - 2·2 = -3 to the second pivot, and has the
    // eigenvalues 3 and -1.
    for (const auto& [formula, message] : {
             std::pair{"ztCholeskyDecomposition({1,1;1,1})",
                       "argument 'Matrix': input matrix is not positive definite: its pivot in row 2 is 0"},
             std::pair{"ztCholeskyDecomposition({1,2;2,1})",
                       "argument 'Matrix': input matrix is not positive definite: its pivot in row 2 is -3"},
             std::pair{"ztCholeskyDecomposition({1,2;2,1}, TRUE)",
                       "argument 'Matrix': matrix is not positive semidefinite: its smallest eigenvalue is -1"},
             std::pair{R"(ztPseudoSqrt({1,2;2,1}, "None"))",
                       "argument 'Matrix': matrix is not positive semidefinite: its smallest eigenvalue is -1"},
             std::pair{R"(ztRankReducedSqrt({1,2;2,1}, 1, 1, "None"))",
                       "argument 'Matrix': matrix is not positive semidefinite: its smallest eigenvalue is -1"},
             std::pair{R"(ztSymmetricSchurDecomposition("s", {1,2,3;2,1,3}))",
                       "argument 'SymmetricMatrix': input matrix must be square"},
         })
        EXPECT_CELL_FAILS(eval(formula), message) << formula;
    // The matrix has unit diagonal and a "correlation" of 2. Every salvage listed arrives at the
    // nearest admissible one, 1, whose root is two equal rows {1, 0}. The tolerance is loose since
    // some of these algorithms iterate.
    for (const char* algorithm : {"spectral", "Hypersphere", "LowerDiagonal", "Higham"})
        EXPECT_CELLS_NEAR(call("ztPseudoSqrt", table({{1, 2}, {2, 1}}), algorithm), {1.0, 0.0, 1.0, 0.0}, 1e-6);

    // Columns are scaled eigenvectors in order of falling eigenvalue, so a rank of 1 keeps √9 = 3
    // in the second row. With -1 and 0.9 both columns stay: 9 of the total 13 is about 69 percent,
    // short of 90.
    EXPECT_EQ(eval(R"(ztRankReducedSqrt({4,0;0,9}, 1, 1, "None"))"), column({0, 3}));
    EXPECT_EQ(eval(R"(ztRankReducedSqrt({4,0;0,9}, -1, 0.9, "None"))"), table({{0, 2}, {3, 0}}));
    // The salvages that only mend a matrix are no rank reduction; its page does not offer them.
    for (const char* algorithm : {"Hypersphere", "LowerDiagonal"})
        EXPECT_CELL_FAILS(
            call("ztRankReducedSqrt", table({{4, 0}, {0, 9}}), 1, 1, algorithm),
            "argument 'SalvagingAlgorithm': the rank reduction salvages by None, Spectral or Higham only");
}

// A decomposition that reads one triangle of its matrix would answer the factor of another matrix where the two
// triangles differ: each refuses such a matrix by name, with the two entries, and takes one within the rounding of its
// largest entry, whose factor L then gives L·Lᵀ as the matrix within that rounding.
TEST_F(MatrixCells, WhatIsDecomposedAsSymmetricIsSymmetric) {
    // Positive definite whichever triangle is read, so the asymmetry is what there is to refuse.
    const Value lopsided = table({{1, 0.5}, {0.2, 1}});
    const std::string refused = "the matrix is not symmetric: row 2, column 1 holds 0.2, row 1, column 2 holds 0.5";
    expectRefusals({
        {"ztCholeskyDecomposition", {lopsided}, "argument 'Matrix': " + refused},
        {"ztCholeskyDecomposition", {lopsided, true}, "argument 'Matrix': " + refused},
        {"ztPseudoSqrt", {lopsided, "None"}, "argument 'Matrix': " + refused},
        {"ztPseudoSqrt", {lopsided, "Spectral"}, "argument 'Matrix': " + refused},
        {"ztRankReducedSqrt", {lopsided, 1, 1, "None"}, "argument 'Matrix': " + refused},
        {"ztSymmetricSchurDecomposition", {"s", lopsided}, "argument 'SymmetricMatrix': " + refused},
        // The first pair that differs, row by row of the lower triangle, beyond 1e-12 of the largest entry, 4.
        {"ztCholeskyDecomposition",
         {table({{4, 1, 0}, {1, 4, 1e-11}, {0, 0, 4}})},
         "row 3, column 2 holds 0, row 2, column 3 holds 1e-11"},
    });
    // Two entries that differ only past the sixth digit are each written with the digits that tell them apart, at
    // any scale, and so is a correlation that a Tolerance of 0 holds to its last bit.
    const struct {
        // The entry of row 2, column 1 and that of row 1, column 2, in the order in which the
        // message reports them.
        double lower, upper;
        std::string refused;
    } apart[] = {
        {0.5 + 2e-12, 0.5, "row 2, column 1 holds 0.500000000002, row 1, column 2 holds 0.5"},
        {0.9, 0.9 + 1e-9, "row 2, column 1 holds 0.9, row 1, column 2 holds 0.900000001"},
        {0.5e300 + 1e289, 0.5e300, "row 2, column 1 holds 5.0000000001e+299, row 1, column 2 holds 5e+299"},
        {0.5e-300, 0.5e-300 + 2e-312, "row 2, column 1 holds 5e-301, row 1, column 2 holds 5.00000000002e-301"},
    };
    for (const auto& [lower, upper, refused] : apart) {
        // Twice the larger entry makes the diagonal the largest of the matrix, which sets the
        // allowance, and keeps it well clear of singular. For 0.5 the allowance is 1e-12 and the
        // difference 2e-12; at 0.5e300 they are 1e288 and 1e289, at 0.5e-300 1e-312 and 2e-312.
        const double diagonal = 2 * std::max(lower, upper);
        const Value matrix = table({{diagonal, upper}, {lower, diagonal}});
        const std::string text = "the matrix is not symmetric: " + refused;
        expectRefusals({
            {"ztCholeskyDecomposition", {matrix}, "argument 'Matrix': " + text},
            {"ztPseudoSqrt", {matrix, "None"}, "argument 'Matrix': " + text},
            {"ztRankReducedSqrt", {matrix, 1, 1, "None"}, "argument 'Matrix': " + text},
            {"ztSymmetricSchurDecomposition", {"s", matrix}, "argument 'SymmetricMatrix': " + text},
        });
    }
    // The two entries are neighbouring doubles, which need 17 significant digits to be told apart
    // in the message.
    EXPECT_CELL_FAILS(call("ztGetCovariance", row({2, 3}), table({{1, 0.1}, {std::nextafter(0.1, 1.0), 1}}), 0),
                      "correlation matrix not symmetric: row 2, column 1 holds 0.10000000000000002, row 1, column 2 "
                      "holds 0.10000000000000001");

    // Within it, the matrix is taken: {4, 2; 2, 10} is L·Lᵀ for L = {2, 0; 1, 3}, and 2 + 1e-12 differs from 2 by
    // less than 1e-12 of 10.
    const Value factor = call("ztCholeskyDecomposition", table({{4, 2 + 1e-12}, {2, 10}}));
    // Copied out as numbers to multiply L by its transpose; the entries are not compared one by
    // one, since what matters is that the product gives the matrix back.
    const double l[2][2] = {{factor.at(0, 0).number(), factor.at(0, 1).number()},
                            {factor.at(1, 0).number(), factor.at(1, 1).number()}};
    const double given[2][2] = {{4, 2}, {2, 10}};
    // The bound of 1e-11 is the accepted asymmetry, 1e-12 of the largest entry 10.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_NEAR(l[i][0] * l[j][0] + l[i][1] * l[j][1], given[i][j], 1e-11) << i << ", " << j;
    // Exactly zero: the entry above the diagonal of the factor is not computed, so it carries no
    // rounding.
    EXPECT_EQ(l[0][1], 0.0);
    // A covariance's own Tolerance still decides there, by default taking any asymmetry.
    EXPECT_EQ(eval("ztGetCovariance({2,3}, {1,0.25;0.75,1})"), table({{4, 3}, {3, 9}}));
}

// The off-diagonal pair is treated differently by the two covariance functions. ztGetCovariance
// takes the mean of 0.25 and 0.75, so 2·3·0.5 = 3, whereas ztCovarianceDecomposition reads the
// lower entry: 3/(2·3) = 0.5 for {4,2;3,9}, not the 1/3 that the upper 2 would give.
TEST_F(MatrixCells, Decompositions) {
    // By default a lopsided matrix is accepted.
    EXPECT_EQ(eval("ztGetCovariance({2,3}, {1,0.25;0.75,1})"), table({{4, 3}, {3, 9}}));
    EXPECT_CELL_FAILS(eval("ztGetCovariance({2,3}, {1,0.25;0.75,1}, 0.1)"), "correlation matrix not symmetric");

    run(R"(c = ztCovarianceDecomposition("c", {4,2;3,9})
           s = ztSymmetricSchurDecomposition("s", {34,12;12,41}))");
    EXPECT_EQ(eval("ztCovarianceDecompositionVariances(c)"), column({4, 9}));
    EXPECT_EQ(eval("ztCovarianceDecompositionStandardDeviations(c)"), column({2, 3}));
    EXPECT_EQ(eval("ztCovarianceDecompositionCorrelationMatrix(c)"), table({{1, 0.5}, {0.5, 1}}));
    // The larger eigenvalue comes first. 50 + 25 is the trace 34 + 41, and 50·25 = 1250 the
    // determinant; {0.6, 0.8} belongs to 50 and {0.8, -0.6} to 25.
    EXPECT_CELLS_NEAR(eval("ztSymmetricSchurDecompositionEigenvalues(s)"), {50.0, 25.0}, 1e-13);
    EXPECT_CELLS_NEAR(eval("ztSymmetricSchurDecompositionEigenvectors(s)"), {0.6, 0.8, 0.8, -0.6}, 1e-15);
}

TEST_F(MatrixCells, RefusesCorrelationsAndCovariancesThatNoMarketHas) {
    // Holds a valid decomposition whose name the last refusal tries to reuse; its correlation is
    // 0.03/(0.2·0.3) = 0.5.
    create("ztCovarianceDecomposition", "kept", table({{0.04, 0.03}, {0.03, 0.09}}));
    // The three pairwise correlations of -0.9 are each within [-1, 1], yet together impossible:
    // the smallest eigenvalue is 1 - 2·0.9 = -0.8. The covariance 0.09 exceeds 0.2·0.3 = 0.06, a
    // correlation of 1.5.
    expectRefusals({
        {"ztGetCovariance",
         {column({0.2, 0.3}), table({{1, 1.5}, {1.5, 1}})},
         "argument 'Matrix': correlation (1.5) in row 2, column 1 must lie in [-1, 1]"},
        {"ztGetCovariance",
         {column({0.2, 0.3, 0.1}), table({{1, -0.9, -0.9}, {-0.9, 1, -0.9}, {-0.9, -0.9, 1}})},
         "correlation matrix is not positive semidefinite: its smallest eigenvalue is -0.8"},
        {"ztGetCovariance",
         {column({0.2, -0.3}), table({{1, 0.5}, {0.5, 1}})},
         "argument 'Vols': -0.3 is negative in element 2"},
        {"ztGetCovariance",
         {column({0.2, 0.3}), table({{1, 0.5}, {0.5, 1}}), -1},
         "argument 'Tolerance': -1 is negative"},
        {"ztGetCovariance",
         {column({0.2, 0.3, 0.1}), table({{1, 0.5}, {0.5, 1}})},
         "argument 'Matrix': 2 rows given, where Vols has 3: they must match"},
        {"ztCovarianceDecomposition",
         {"kept", table({{0.04, 0.09}, {0.09, 0.09}})},
         "covariance (0.09) in row 2, column 1 exceeds the product of the standard deviations (0.06)"},
    });
    // A refused rebuild under an existing name leaves the earlier object in place, with its old
    // values.
    EXPECT_EQ(call("ztCovarianceDecompositionCorrelationMatrix", "kept"), table({{1, 0.5}, {0.5, 1}}));
    // Perfectly correlated, and no volatility at all, are still covariances.
    EXPECT_CELLS_NEAR(call("ztGetCovariance", column({0.2, 0}), table({{1, 1}, {1, 1}})), {0.04, 0, 0, 0}, 1e-17);
}

// Three rates with a correlation of -0.50075 between each two: the eigenvalues are 1.50075, 1.50075 and -0.0015,
// about -1e-3 of the largest. Every function that takes a correlation or a covariance refuses it.
TEST_F(MatrixCells, EveryCheckOfACorrelationRefusesANegativeDirection) {
    // For three equal correlations ρ the eigenvalues are 1 + 2ρ along {1, 1, 1} and 1 - ρ twice.
    // At ρ = -0.5 the first is exactly 0, the limit accepted at the end of this test, where the
    // third pivot 1 - 0.25 - 0.75 leaves a column of zeros.
    const double rho = -0.50075;
    const Value matrix = table({{1, rho, rho}, {rho, 1, rho}, {rho, rho, 1}});
    const char* refused = "is not positive semidefinite: its smallest eigenvalue is -0.0015";
    expectRefusals({
        {"ztGetCovariance", {column({0.2, 0.3, 0.1}), matrix}, refused},
        {"ztCovarianceDecomposition", {"c", matrix}, refused},
        {"ztPseudoSqrt", {matrix, "None"}, refused},
        {"ztRankReducedSqrt", {matrix, 3, 1, "None"}, refused},
        {"ztCholeskyDecomposition", {matrix, true}, refused},
        {"ztTimeHomogeneousForwardCorrelation", {"f", matrix, column({0.5, 1, 1.5, 2})}, refused},
    });
    // A matrix without a negative direction is a covariance: the same with a correlation of -0.5 is singular.
    EXPECT_CELLS_NEAR(call("ztCholeskyDecomposition", table({{1, -0.5, -0.5}, {-0.5, 1, -0.5}, {-0.5, -0.5, 1}}), true),
                      {1, 0, 0, -0.5, std::sqrt(0.75), 0, -0.5, -std::sqrt(0.75), 0}, 1e-15);
}

// An omitted matrix must be reported as such by the argument's name rather than reach the
// decomposition. With both arguments of ztGetCovariance omitted, the first, Vols, is the one
// named.
TEST_F(MatrixCells, AnOmittedMatrixIsRefusedNamingIt) {
    const char* omittedMatrix = "argument 'SymmetricMatrix': none given: it is omitted or empty";
    expectRefusals({
        {"ztCovarianceDecomposition", {"c", omitted, 1e-12}, omittedMatrix},
        {"ztSymmetricSchurDecomposition", {"s", omitted}, omittedMatrix},
        {"ztPseudoSqrt", {omitted, "None"}, "argument 'Matrix': none given"},
        {"ztRankReducedSqrt", {omitted, 1, 1, "None"}, "argument 'Matrix': none given"},
        {"ztCholeskyDecomposition", {omitted}, "argument 'Matrix': none given"},
        {"ztGetCovariance", {omitted, omitted}, "argument 'Vols': none given"},
    });
}

TEST_F(MatrixCells, RefusesMatricesThatAreNotFinite) {
    const double nan = std::nan(""), infinity = HUGE_VAL;
    const Value holed = table({{4, 2}, {nan, 9}});
    const Value endless = table({{4, infinity}, {infinity, 9}});
    // Starts at the quote that closes the argument's name, so one text serves the functions that
    // call it Matrix and those that call it SymmetricMatrix.
    const char* holeMessage = "': not a number in row 2, column 1";
    create("ztSymmetricSchurDecomposition", "kept", table({{34, 12}, {12, 41}}));
    // The bad entries are found row by row: where both off-diagonal entries are infinite or not a
    // number, the one in row 1, column 2 is reported.
    expectRefusals({
        {"ztSymmetricSchurDecomposition", {"kept", holed}, holeMessage},
        {"ztSymmetricSchurDecomposition", {"s", endless}, "not finite (inf) in row 1, column 2"},
        {"ztCovarianceDecomposition", {"c", holed}, holeMessage},
        {"ztCovarianceDecomposition", {"c", table({{4, 2}, {3, 9}}), nan}, "argument 'Tolerance': not a number"},
        {"ztCovarianceDecomposition", {"c", table({{4, 2}, {3, -9}})}, "variance (-9) in row 2 must not be negative"},
        {"ztCholeskyDecomposition", {holed}, holeMessage},
        {"ztPseudoSqrt", {endless, "Spectral"}, "not finite (inf) in row 1, column 2"},
        {"ztRankReducedSqrt", {holed, 1, 1, "None"}, holeMessage},
        {"ztGetCovariance",
         {row({2, 3}), table({{1, nan}, {nan, 1}})},
         "argument 'Matrix': not a number in row 1, column 2"},
        {"ztGetCovariance", {row({2, 3}), table({{1, 0.5}, {0.5, 1}}), nan}, "argument 'Tolerance': not a number"},
    });
    // The first refusal asked for "kept" with a matrix holding a NaN; the eigenvalues are still
    // those of the object created before it.
    EXPECT_CELLS_NEAR(call("ztSymmetricSchurDecompositionEigenvalues", "kept"), {50.0, 25.0}, 1e-13);
}

TEST_F(MatrixCells, NormalDistributionAndPrimes) {
    // The standard normal distribution at 1. It serves for ztNormDist(5, 3, 2) as well, since (5 -
    // 3)/2 = 1, and in reverse as the probability whose quantile is 5.
    constexpr double belowOneSigma = 0.8413447460685429;
    EXPECT_CELLS_NEAR(call("ztNormSDist", 1), {belowOneSigma}, 1e-15);
    // Holds the defaults of ztNormDist: mean 0, deviation 1 and the cumulative form. The density
    // needs the explicit false.
    EXPECT_EQ(call("ztNormSDist", -5), call("ztNormDist", -5));
    EXPECT_CELLS_NEAR(call("ztNormDist", 5, 3, 2), {belowOneSigma}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztNormDist", 0, omitted, omitted, false), {0.3989422804014327}, 1e-16);
    // The density at deviations whose squares leave the range of doubles: φ(1/2)/σ, φ(2)/σ and φ(0)/σ.
    EXPECT_CELLS_NEAR(call("ztNormDist", 5e153, 0, 1e154, false), {0.3520653267642995e-154}, 1e-169);
    // Here σ² would be 1e-324, which rounds to zero, and in the line above 2σ² would be 2e308,
    // past the largest double. The deviation therefore has to be divided by σ before it is
    // squared. The tolerances are about 1e-15 of the results.
    EXPECT_CELLS_NEAR(call("ztNormDist", 2e-162, 0, 1e-162, false), {0.05399096651318806e162}, 1e147);
    EXPECT_CELLS_NEAR(call("ztNormDist", 5, 5, 1e-300, false), {0.3989422804014327e300}, 1e285);
    EXPECT_CELLS_NEAR(call("ztNormInv", belowOneSigma, 3, 2), {5.0}, 3e-9);
    // At 0 and 1 the quantile is an infinity, which no cell holds.
    EXPECT_CELL_FAILS(call("ztNormSInv", 1),
                      "argument 'Probability': 1 has no quantile: a probability must be above 0");
    EXPECT_CELL_FAILS(call("ztNormInv", 0, 3, 2), "argument 'Probability': 0 has no quantile");
    EXPECT_CELLS_NEAR(call("ztNormSInv", 1e-300), {-37.0471}, 1e-4);

    // Primes are numbered from 0: 2, 3, 5, so 2 gives 5, and 9999 gives the ten-thousandth prime.
    EXPECT_EQ(call("ztPrimeNumber", 2), 5);
    EXPECT_EQ(call("ztPrimeNumber", 9999), 104729);
    EXPECT_CELL_FAILS(call("ztPrimeNumber", -1), "'N'");
    // The bound itself is already refused; the largest index allowed is one below it.
    EXPECT_CELL_FAILS(call("ztPrimeNumber", 105097565), "must be less than 105097565");
}

TEST_F(OptimizationCells, EndCriteriaAndMethods) {
    // The arguments of "e" are all different, so a reader returning its neighbour's setting would
    // fail. In "most" the stationary count stops one below the largest integer, because that
    // largest value is the null integer and would be replaced, as the last check shows.
    run(R"(e = ztEndCriteria("e", 1000, 40, 0.5, 0.25, 0.125)
           most = ztEndCriteria("most", 2147483647, 2147483646, 0.5, 0.25, 0.125))");
    EXPECT_EQ(eval("ztEndCriteriaMaxIterations(e)"), 1000);
    EXPECT_EQ(eval("ztEndCriteriaMaxStationaryStateIterations(e)"), 40);
    EXPECT_EQ(eval("ztEndCriteriaFunctionEpsilon(e)"), 0.25);
    EXPECT_EQ(eval("ztEndCriteriaGradientNormEpsilon(e)"), 0.125);
    EXPECT_EQ(eval("ztEndCriteriaMaxIterations(most)"), 2147483647);
    EXPECT_EQ(eval("ztEndCriteriaMaxStationaryStateIterations(most)"), 2147483646);
    // A stationary count of the null integer is half the limit, at most 100.
    EXPECT_EQ(call("ztEndCriteriaMaxStationaryStateIterations", create("ztEndCriteria", "", 150, 2147483647, 1, 1, 1)),
              75);

    // A line search is optional: the conjugate gradient is given one by reference, the steepest
    // descent none.
    run(R"(armijo = ztArmijoLineSearch("armijo")
           A1 = ztConjugateGradient("conjugate", armijo)
           A2 = ztSteepestDescent("steepest")
           A3 = ztLevenbergMarquardt("marquardt")
           A4 = ztSimplex("simplex", 0.1))");
    // An id that exists but names an object of another class is refused with both classes in the
    // message.
    EXPECT_CELL_FAILS(
        call("ztSteepestDescent", "", "simplex"),
        "argument 'LineSearch': 'simplex' is an object of class Simplex; it must be an object of class LineSearch");
}

TEST_F(OptimizationCells, RefusesSettingsOutsideTheirMeaning) {
    const double nan = std::nan(""), infinity = HUGE_VAL;
    create("ztSimplex", "kept", 0.1);
    // Each row moves one setting out of its range, apart from the last, where both counts are
    // negative and the first is reported. Armijo's alpha and beta exclude their ends, 1 and 0
    // here, and a simplex needs a lambda above 0. The count -2147483648 is the smallest 32-bit
    // integer, which has no positive counterpart.
    expectRefusals({
        {"ztSphereCylinderOptimizerClosest",
         {1, -0.2, 0.3, 0.5, 0.2, 0.9, 100, 1e-8},
         "argument 'S': -0.2 is negative"},
        {"ztSphereCylinderOptimizerClosest", {1, 0.2, 0.3, 0.5, 0.2, 0.9, 100, nan}, "argument 'Tol': not a number"},
        {"ztSphereCylinderOptimizerClosest", {1, 0.2, 0.3, 0.5, 0.2, 0.9, 100, 0}, "argument 'Tol': 0 is not positive"},
        {"ztSphereCylinderOptimizerClosest", {1, 0.2, 0.3, 0.5, 0.2, 0.9, -1, 1e-8}, "'MaxIter': negative value (-1)"},
        {"ztArmijoLineSearch", {"armijo", omitted, 0.05, nan}, "argument 'Beta': not a number"},
        {"ztArmijoLineSearch", {"armijo", omitted, 1, 0.65}, "Armijo alpha (1) must lie"},
        {"ztArmijoLineSearch", {"armijo", omitted, 0.05, 0}, "Armijo beta (0) must lie"},
        {"ztArmijoLineSearch", {"armijo", -1, 0.05, 0.65}, "argument 'Epsilon': -1 is negative"},
        {"ztArmijoLineSearch", {"armijo", omitted, -0.05, 0.65}, "Armijo alpha (-0.05) must lie"},
        {"ztSimplex", {"kept", 0}, "simplex lambda (0) must be positive and finite"},
        {"ztSimplex", {"simplex", infinity}, "argument 'Lambda': not finite (inf)"},
        {"ztLevenbergMarquardt", {"marquardt", nan}, "argument 'Epsfcn': not a number"},
        {"ztLevenbergMarquardt", {"marquardt", omitted, -1e-8}, "xtol (-1e-08)"},
        {"ztLevenbergMarquardt", {"marquardt", omitted, omitted, infinity}, "argument 'Gtol': not finite (inf)"},
        {"ztEndCriteria", {"e", 1000, 100, nan, 1e-8, 1e-8}, "argument 'RootEpsilon': not a number"},
        {"ztEndCriteria", {"e", 1000, 100, 1e-8, -1, 1e-8}, "functionEpsilon (-1)"},
        {"ztEndCriteria", {"e", 1000, 100, 1e-8, 1e-8, infinity}, "argument 'GradientNormEpsilon': not finite (inf)"},
        // A negative count is no count, whichever it is.
        {"ztEndCriteria", {"e", -1, 40, 1e-8, 1e-8, 1e-8}, "'MaxIterations': negative value (-1) not allowed"},
        {"ztEndCriteria", {"e", -5, 40, 1e-8, 1e-8, 1e-8}, "'MaxIterations': negative value (-5)"},
        {"ztEndCriteria", {"e", -2147483648.0, 40, 1e-8, 1e-8, 1e-8}, "'MaxIterations': negative value"},
        {"ztEndCriteria", {"e", 1000, -1, 1e-8, 1e-8, 1e-8}, "'MaxStationaryStateIterations': negative value (-1)"},
        {"ztEndCriteria", {"e", -1, -1, 1e-8, 1e-8, 1e-8}, "'MaxIterations': negative value (-1)"},
    });
    // The same settings at their edges are valid.
    EXPECT_CELLS_NEAR(call("ztSphereCylinderOptimizerClosest", 13, 0, 6, 3, 4, 12, 0, 1e300),
                      {6.0, 0.0, std::sqrt(133.0)}, 1e-12);
    // Zero is accepted where a negative tolerance was refused above: the lower bound is included
    // for these settings, unlike Tol of the sphere and cylinder function, which must be positive.
    create("ztLevenbergMarquardt", "marquardt", 0, 0, 0);
    create("ztEndCriteria", "e", 1000, 100, 0, 0, 0);
}

// The sphere of radius 13 contains (3, 4, 12), as 9 + 16 + 144 = 169, and so does the cylinder of
// radius 5 about x = 6, as 9 + 16 = 25; the closest common point is the target itself. The edge
// case in the test above shrinks the cylinder to the line x = 6, y = 0, where the height is √(169
// - 36) = √133.
TEST_F(OptimizationCells, PlainFunctions) {
    // The target lies on both surfaces.
    EXPECT_CELLS_NEAR(call("ztSphereCylinderOptimizerClosest", 13, 5, 6, 3, 4, 12, 100, 1e-9), {3.0, 4.0, 12.0}, 1e-8);

    // 90122.9 s are 25 h, 2 min and 2 s: the fraction is dropped, hours run past 24 and the parts
    // are not padded with zeros. A negative time carries its sign in every part.
    EXPECT_EQ(call("ztSecondsToString", 90122.9), "25:2:2");
    EXPECT_EQ(call("ztSecondsToString", -3723), "-1:-2:-3");
    // 3e9 is more than a 32-bit integer holds, 2147483647, and is refused rather than wrapped
    // round.
    EXPECT_CELL_FAILS(call("ztSecondsToString", 3e9), "out of range");
}
