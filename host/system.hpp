#pragma once

// All that the host needs of the operating system.

#include "rv/excel/excelrecords.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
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

/// While it lives, an add-in takes this process for Excel: it finds `callback` as `Excel4v`, and a main window.
class Application {
public:
    explicit Application(Excel4vFunction callback);
    ~Application();

    /// The low 16 bits of the window's handle.
    std::uint16_t mainWindow();

    /// Opens or closes what an add-in takes for the function wizard.
    void showFunctionWizard(bool open);

private:
    struct Resources;
    std::unique_ptr<Resources> resources_;
};

} // namespace Host
