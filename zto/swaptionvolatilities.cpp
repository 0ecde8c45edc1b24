/*
 * Turns the matrices of a SABR cube into tables for cells: `underTitles` copies the numbers below
 * a row of titles, and the two public functions then adjust what it returns.
 */
#include "zto/swaptionvolatilities.hpp"

#include "rv/excel/results.hpp"
#include "zt/math/matrix.hpp"
#include "zt/math/optimization/endcriteria.hpp"

#include <algorithm>

namespace ZantorAddin {

namespace {

CubeTable underTitles(std::vector<property_t> titles, const Matrix& values) {
    CubeTable table;
    table.push_back(std::move(titles));
    for (Size i = 0; i < values.rows(); ++i)
        table.emplace_back(values.row(i).begin(), values.row(i).end());
    return table;
}

} // namespace

CubeTable sabrParameterTable(const Matrix& parameters) {
    CubeTable table = underTitles(
        {"Swap Length", "Expiry", "Alpha", "Beta", "Nu", "Rho", "Forward", "Error", "Max Error", "End Criteria"},
        parameters);
    // The last column holds the outcome as a number. Row i of the matrix is row i + 1 of the
    // table, because of the titles.
    for (Size i = 0; i < parameters.rows(); ++i)
        table[i + 1].back() = Ravlin::toText(static_cast<Zantor::EndCriteria::Type>(parameters.row(i).back()));
    return table;
}

CubeTable volCubeTable(const Matrix& volatilities, const std::vector<Spread>& strikeSpreads) {
    std::vector<property_t> titles = {"Swap Length", "Expiry"};
    titles.insert(titles.end(), strikeSpreads.begin(), strikeSpreads.end());
    CubeTable table = underTitles(std::move(titles), volatilities);

    // With 3 strike spreads the title row has 2 + 3 = 5 cells and gains 6; `max` keeps a row
    // longer than 11 from being cut.
    constexpr Size leastColumns = 11;
    for (auto& row : table)
        row.resize(std::max(row.size(), leastColumns), "N/A");
    return table;
}

} // namespace ZantorAddin
