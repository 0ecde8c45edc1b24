/*
 * Registers the worksheet constructor of Range, which takes a matrix of doubles and returns a
 * default-constructed shared object.
 */
#include "rv/excel/functions/categories.hpp"
#include "rv/group.hpp"

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Range);

} // namespace

RV_FUNCTION(rvRange) = constructor<Range>(
    arg<std::vector<std::vector<double>>>("Values", "a range of values."),
    [](const auto&) { return boost::make_shared<Range>(); });

} // namespace Ravlin
