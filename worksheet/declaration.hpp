#pragma once

// What a category file needs in order to declare its functions; see docs/architecture.md.

#include "rv/excel/declaration.hpp"
#include "zt/errors.hpp"
#include "zto/arguments.hpp"

namespace ZantorAddin {

using Ravlin::arg, Ravlin::constructor, Ravlin::function, Ravlin::looping, Ravlin::member;
using Ravlin::Choices, Ravlin::Function, Ravlin::Precedent, Ravlin::registeredUnder;
using std::string, std::vector;

/// The categories of Excel's function wizard.
namespace ExcelCategory {
inline constexpr const char* financial = "Zantor - Financial";
inline constexpr const char* math = "Zantor - Math";
inline constexpr const char* date = "Zantor - Date";
inline constexpr const char* credit = "Zantor Credit";
} // namespace ExcelCategory

/// The constructor of a stored handle on the library class `L`. `help` is that of its `CurrentLink`.
template <class L>
Function relinkableHandle(const char* help) {
    static_assert(hasRelinkableHandle<L>, "the arguments that take a handle on this class must say that they do");
    return constructor<RelinkableHandleOf<L>>(
        arg<string>(RelinkableHandle::linkProperty, help)
            .byDefault("")
            .asPrecedent(Precedent::UnlessEmpty)
            .omittedMeaning("linked to nothing")
            .shownTaking(+[] { return Ravlin::takesObject(Ravlin::typeName<StoredClass<L>>()); }))
        .loadedAsHandle(RelinkableHandle::linkProperty, &RelinkableHandle::linkStored,
                        RelinkableHandle::ownLinkProperty);
}

} // namespace ZantorAddin

/// Puts the functions of this file into the category `name`, listed by Excel under `ExcelCategory::excelCategory`.
#define ZT_CATEGORY(name, excelCategory)                                                                               \
    static constexpr ::Ravlin::Category category {                                                                     \
        #name, ::ZantorAddin::ExcelCategory::excelCategory, 0                                                          \
    }

#define ZT_FUNCTION(name) RV_FUNCTION(name)
