#pragma once

// All that the host needs of the operating system.

#include "rv/excel/records.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Host {

/// A library that stays loaded while the object lives.
class SharedLibrary {
public:
    /// Throws with the system's reason.
    explicit SharedLibrary(const std::filesystem::path& file);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// Null where the library exports no such function.
    template <class Function = void>
    Function* find(const std::string& name) const {
        return reinterpret_cast<Function*>(symbol(name));
    }

    static bool isLoaded(const std::filesystem::path& file);

private:
    void* symbol(const std::string& name) const;

    void* handle_;
};

std::filesystem::path programFolder();

/// Makes `callback` the `Excel4v` that add-ins find in this process.
void publishCallback(Excel4vFunction callback);

/// The low 16 bits of the handle of the program's main window.
std::uint16_t mainWindow();

/// Opens or closes what an add-in takes for the function wizard.
void showFunctionWizard(bool open);

} // namespace Host
