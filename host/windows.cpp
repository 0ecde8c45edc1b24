/*
 * Loads libraries, creates hidden windows and makes this process look like Excel to an add-in.
 * `Application` loads `XLCall32.dll` from the program's folder, passes it the callback and holds
 * the windows. A library that does not load or a window that cannot be created throws, with the
 * Windows error code.
 */
#include "host/system.hpp"
#include "host/window.hpp"

#include <stdexcept>
#include <windows.h>

namespace Host {

namespace {

[[noreturn]] void failWithLastError(const std::string& problem) {
    const DWORD code = GetLastError();
    throw std::runtime_error(problem + ": Windows error " + std::to_string(code));
}

// Loading and `isLoaded` both use this form, so they ask for a file under the same name. A full
// path also keeps `LoadLibraryW` from searching other folders.
std::filesystem::path fullName(const std::filesystem::path& file) {
    return absolute(file).make_preferred();
}

} // namespace

SharedLibrary::SharedLibrary(const std::filesystem::path& file) : handle_(LoadLibraryW(fullName(file).c_str())) {
    // After a throw here the destructor does not run, so `FreeLibrary` gets no null handle.
    if (!handle_)
        failWithLastError("cannot load " + file.string());
}

SharedLibrary::~SharedLibrary() {
    FreeLibrary(static_cast<HMODULE>(handle_));
}

void* SharedLibrary::symbol(const std::string& name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name.c_str()));
}

bool SharedLibrary::isLoaded(const std::filesystem::path& file) {
    // This adds no reference to the module, so asking does not keep it loaded.
    return GetModuleHandleW(fullName(file).c_str()) != nullptr;
}

std::filesystem::path programFolder() {
    std::wstring name(UNICODE_STRING_MAX_CHARS, L'\0');
    // The call returns the length written, without the terminator, and the name is cut to it.
    name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    return std::filesystem::path(name).parent_path();
}

void WindowCloser::operator()(HWND window) const {
    DestroyWindow(window);
}

Window makeWindow(const char* className, HWND owner) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass); // Fails harmlessly for every window of the class but the first.

    Window window(CreateWindowA(className, "", WS_POPUP, 0, 0, 1, 1, owner, nullptr, windowClass.hInstance, nullptr));
    if (!window)
        failWithLastError("cannot create a window");
    return window;
}

// Members are destroyed in reverse order, and the wizard must go before `main`: destroying an
// owner destroys its windows too, which would leave `wizard` with a dead handle.
struct Application::Resources {
    SharedLibrary callbacks{programFolder() / "XLCall32.dll"};
    Window main = makeWindow("XLMAIN");
    Window wizard;
};

Application::Application(Excel4vFunction callback) : resources_(std::make_unique<Resources>()) {
    const auto connect = resources_->callbacks.find<void(Excel4vFunction)>("connectHost");
    if (!connect)
        throw std::runtime_error("XLCall32.dll is not the host's own");
    connect(callback);
}

// Defaulted here because `unique_ptr` needs the complete `Resources` to delete it.
Application::~Application() = default;

std::uint16_t Application::mainWindow() {
    return LOWORD(reinterpret_cast<std::uintptr_t>(resources_->main.get()));
}

void Application::showFunctionWizard(bool open) {
    resources_->wizard = open ? makeWindow("bosa_sdm_XL9", resources_->main.get()) : nullptr;
}

} // namespace Host
