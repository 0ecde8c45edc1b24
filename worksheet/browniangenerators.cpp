/*
 * Declares the worksheet object for MTBrownianGeneratorFactory and the function that makes one
 * from an integer seed, 0 when none is given, cast to the Natural that the library's factory
 * takes.
 */
#include "worksheet/declaration.hpp"
#include "zt/models/marketmodels/mtbrowniangenerator.hpp"
#include "zto/marketmodelparts.hpp"

namespace ZantorAddin {

ZT_CATEGORY(browniangenerators, financial);

ZT_OBJECT(MTBrownianGeneratorFactory, BrownianGeneratorFactory);

ZT_FUNCTION(ztMTBrownianGeneratorFactory) = constructor<MTBrownianGeneratorFactory>(
    arg<Integer>("Seed", "seed for random sequence generator. Default value = 0.").byDefault(0),
    [](Integer seed) { return boost::make_shared<Zantor::MTBrownianGeneratorFactory>(static_cast<Natural>(seed)); });

} // namespace ZantorAddin
