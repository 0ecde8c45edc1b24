#pragma once

#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

namespace Testing {

/// Saves the listed objects, deletes all objects, and loads the file. Throws when a step fails.
inline void saveAndReload(WorksheetTest& sheet, const Value& ids) {
    const ScratchFolder folder;
    sheet.call("rvObjectSave", ids, folder.file("book.xml")).number();
    sheet.call("rvRepositoryDeleteAllObjects", true).boolean();
    sheet.call("rvObjectLoad", folder.path()).texts();
}

} // namespace Testing
