/*
 * Sets up the base factory with the class names by number and the loadable classes of the
 * worksheet functions.
 */
#include "zto/serializationfactory.hpp"

#include "rv/excel/function.hpp"
#include "zto/classnumbers.hpp"

namespace ZantorAddin {

SerializationFactory::SerializationFactory()
    : Ravlin::SerializationFactory(classNamesByNumber(), Ravlin::WorksheetFunction::loadableClasses()) {}

} // namespace ZantorAddin
