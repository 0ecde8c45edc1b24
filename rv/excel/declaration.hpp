#pragma once

// How a worksheet function is declared; see docs/architecture.md. The templates here only check a body against its
// arguments and unpack them. All else happens in `WorksheetFunction`, which is compiled once.

#include "rv/excel/arguments.hpp"
#include "rv/excel/function.hpp"
#include "rv/excel/platform.hpp"
#include "rv/excel/results.hpp"

#include <boost/make_shared.hpp>

#include <cstdarg>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Ravlin {

namespace detail {

template <class Item>
const Argument* asArgument(const Item& item) {
    if constexpr (std::is_base_of_v<Argument, Item>)
        return &item;
    else
        return nullptr;
}

template <class First, class... Others>
auto last(const First& first, const Others&... others) {
    if constexpr (sizeof...(Others) == 0)
        return first;
    else
        return last(others...);
}

template <class T>
const T& valueAt(Function::Values values, std::size_t i) {
    return *std::any_cast<T>(values + i);
}

/// The types of the values that a body takes.
template <class... Ts>
struct Signature {};

template <class Items, std::size_t... I>
Signature<typename std::tuple_element_t<I, Items>::Value...> signatureOf(std::index_sequence<I...>);

/// The signature of the first `count` items of a declaration.
template <std::size_t count, class... Items>
using SignatureOf = decltype(signatureOf<std::tuple<Items...>>(std::make_index_sequence<count>()));

/// Calls `body` with any leading arguments and then the converted values.
template <class... Ts, std::size_t... I, class Body, class... Leading>
decltype(auto) unpack(Signature<Ts...>, std::index_sequence<I...>, const Body& body,
                      [[maybe_unused]] Function::Values values, Leading&... leading) {
    static_assert(std::is_invocable_v<const Body&, Leading&..., const Ts&...>,
                  "the body does not take the declared arguments");
    return std::invoke(body, leading..., valueAt<Ts>(values, I)...);
}

template <class Evaluate>
using ResultOf = std::remove_cvref_t<std::invoke_result_t<Evaluate, Function::Values>>;

template <class Evaluate>
Function::Body writingResult(Evaluate evaluate) {
    return [evaluate](Function::Values values, OPER& result) {
        if constexpr (std::is_void_v<ResultOf<Evaluate>>) {
            evaluate(values);
            scalarToOper(true, result);
        } else {
            writeResult(evaluate(values), result);
        }
    };
}

/// Builds a `T` itself if it takes these values, and otherwise its library object.
template <class T>
struct DefaultBuilder {
    template <class... Ts>
    auto operator()(const Ts&... values) const {
        if constexpr (!requires { typename T::Library; })
            return boost::make_shared<T>(values...);
        else if constexpr (sizeof...(Ts) > 0 && std::is_constructible_v<T, const Ts&...>)
            return boost::make_shared<T>(values...);
        else
            return boost::make_shared<typename T::Library>(values...);
    }
};

template <class T, class Built>
boost::shared_ptr<Object> asObject(boost::shared_ptr<Built> built) {
    if constexpr (std::is_base_of_v<T, Built>) {
        return built;
    } else {
        static_assert(std::is_convertible_v<Built*, typename T::Library*>, "the body builds another class");
        const auto object = boost::make_shared<T>();
        object->setLibraryObject(std::move(built));
        return object;
    }
}

} // namespace detail

/// A function without an object: its help, its arguments, and a body that takes their values.
template <class... Items>
Function function(const char* help, const Items&... items) {
    constexpr std::size_t count = sizeof...(Items) - 1;
    const auto evaluate = [body = detail::last(items...)](Function::Values values) -> decltype(auto) {
        return detail::unpack(detail::SignatureOf<count, Items...>(), std::make_index_sequence<count>(), body, values);
    };
    const Argument* const arguments[] = {detail::asArgument(items)...};
    return {help, arguments, ResultKind<detail::ResultOf<decltype(evaluate)>>::letter, detail::writingResult(evaluate)};
}

/// A function of a stored `T`: as `function`, with `ObjectId` before the arguments and a `T&` before their values.
/// The body may be a pointer to a member function.
template <class T, class... Items>
Function member(const char* help, const Items&... items) {
    using Subject = typename SubjectKind<T>::type;
    constexpr std::size_t count = sizeof...(Items) - 1;
    const auto evaluate = [body = detail::last(items...)](Function::Values values) -> decltype(auto) {
        return detail::unpack(detail::SignatureOf<count, Items...>(), std::make_index_sequence<count>(), body,
                              values + 1, *detail::valueAt<ValueOf<Subject>>(values, 0));
    };
    const Argument* const arguments[] = {detail::asArgument(items)...};
    Function::Subject subjectOf = nullptr;
    if constexpr (requires(const boost::shared_ptr<Object>& object) { ArgumentKind<Subject>::fromObject(object); })
        subjectOf = [](const boost::shared_ptr<Object>& object, std::any& value) {
            value = ArgumentKind<Subject>::fromObject(object);
        };
    return {typeid(typename ValueOf<Subject>::element_type),
            kindOf<Subject>,
            help,
            arguments,
            ResultKind<detail::ResultOf<decltype(evaluate)>>::letter,
            detail::writingResult(evaluate),
            subjectOf};
}

/// A function that builds and stores a `T`: its arguments, which are also the fields of its value object, and
/// optionally a body that returns a shared pointer to the library object or to the `T` itself. Without a body, `T` or
/// else `T::Library` is constructed from the values.
template <class T, class... Items>
Function constructor(const Items&... items) {
    if constexpr ((std::is_base_of_v<Argument, Items> && ...)) {
        return constructor<T>(items..., detail::DefaultBuilder<T>());
    } else {
        constexpr std::size_t count = sizeof...(Items) - 1;
        const Argument* const arguments[] = {detail::asArgument(items)...};
        return {typeid(T), arguments, [body = detail::last(items...)](Function::Values values) {
                    return detail::asObject<T>(detail::unpack(detail::SignatureOf<count, Items...>(),
                                                              std::make_index_sequence<count>(), body, values));
                }};
    }
}

} // namespace Ravlin

/// Exports and registers the function `name` under the `category` in scope: `RV_FUNCTION(name) = function(...);`.
/// Every argument that Excel passes is a pointer, and on x86-64 a variadic function receives pointers as any other
/// does.
#define RV_FUNCTION(name)                                                                                              \
    extern const ::Ravlin::Function name##Declaration;                                                                 \
    static ::Ravlin::WorksheetFunction name##Entry(#name, category, name##Declaration);                                \
    RV_EXPORT void* name(void* first, ...) {                                                                           \
        std::va_list others;                                                                                           \
        va_start(others, first);                                                                                       \
        void* result = name##Entry.call(first, others);                                                                \
        va_end(others);                                                                                                \
        return result;                                                                                                 \
    }                                                                                                                  \
    const ::Ravlin::Function name##Declaration
