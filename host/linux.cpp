/*
 * Connects the host to Linux: it loads shared libraries through the dynamic loader, finds the
 * program's folder and exports two C functions that loaded code can call. An Application puts its
 * callback behind Excel4v, and its destructor clears it, so a call outside that lifetime gets
 * xlretFailed. Both exported functions read state at file scope, so a second Application would
 * replace the first one's callback.
 */
#include "host/system.hpp"

#include <dlfcn.h>
#include <stdexcept>

namespace {

Excel4vFunction publishedCallback = nullptr;
bool wizardIsOpen = false;

} // namespace

// host/CMakeLists.txt has every program that links the host export these two.
#pragma GCC visibility push(default)

extern "C" int Excel4v(int function, XLOPER* result, int count, XLOPER* arguments[]) {
    return publishedCallback ? publishedCallback(function, result, count, arguments) : xlretFailed;
}

extern "C" bool RavlinFunctionWizardIsOpen() {
    return wizardIsOpen;
}

#pragma GCC visibility pop

namespace Host {

SharedLibrary::SharedLibrary(const std::filesystem::path& file)
    : handle_(dlopen(absolute(file).c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_)
        throw std::runtime_error(std::string("cannot load ") + dlerror());
}

SharedLibrary::~SharedLibrary() {
    dlclose(handle_);
}

void* SharedLibrary::symbol(const std::string& name) const {
    return dlsym(handle_, name.c_str());
}

bool SharedLibrary::isLoaded(const std::filesystem::path& file) {
    // RTLD_NOLOAD loads nothing, but a hit still adds a reference, which the dlclose below gives
    // back.
    void* const handle = dlopen(absolute(file).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

std::filesystem::path programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

struct Application::Resources {};

Application::Application(Excel4vFunction callback) {
    publishedCallback = callback;
}

Application::~Application() {
    publishedCallback = nullptr;
    wizardIsOpen = false;
}

std::uint16_t Application::mainWindow() {
    return 0;
}

void Application::showFunctionWizard(bool open) {
    wizardIsOpen = open;
}

} // namespace Host
