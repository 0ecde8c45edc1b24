#include "worksheet/curvearguments.hpp"
#include "zt/termstructures/volatility/optionlet/constantoptionletvolatility.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(capletvolstructure, financial);

ZT_OBJECT(ConstantOptionletVolatility, OptionletVolatilityStructure);

ZT_FUNCTION(ztConstantOptionletVolatility) = constructor<ConstantOptionletVolatility>(
    arg<Natural>("NDays", "number of days to advance from EvaluationDate: it fixes the date at which the variance = "
                          "0.0. Default value = 0.").byDefault(0),
    arg<Calendar>("Calendar",
        "holiday calendar (e.g. TARGET) used for calculating the exercise dates from the expiries."),
    arg<Zantor::BusinessDayConvention>("BusinessDayConvention",
        "Business day convention used for calculating the exercise dates from the expiries."),
    arg<Handle<Zantor::Quote>>("Volatility", "cap/floor constant volatility Quote."),
    CurveArguments::dayCounter);

ZT_FUNCTION(ztRelinkableHandleOptionletVolatilityStructure) = relinkableHandle<Zantor::OptionletVolatilityStructure>(
    "OptionletVolatilityStructure object ID. If omitted, nothing is linked by the RelinkableHandle. Default value = .");

} // namespace ZantorAddin
