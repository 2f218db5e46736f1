#pragma once
// Names taken from the program's own types at compile time, so a screen's class name or a
// timer's key is written once (as the class or the method) and cannot drift from it.

#include <string_view>

namespace app::detail {

// The text the compiler gives for `T` or `V` inside this function's own signature. GCC writes
// "[with T = Name]" or "[with auto V = &Class::method]"; Clang writes "[T = Name]".
template <class T>
constexpr std::string_view signatureOf() {
    return __PRETTY_FUNCTION__;
}
template <auto V>
constexpr std::string_view signatureOfValue() {
    return __PRETTY_FUNCTION__;
}

// What follows "= " up to the closing bracket or the next template argument.
constexpr std::string_view argumentIn(std::string_view signature) {
    const auto start = signature.find("= ");
    if (start == std::string_view::npos) return {};
    std::string_view rest = signature.substr(start + 2);
    const auto end = rest.find_first_of(";]");
    return rest.substr(0, end);
}

// The last name of a qualified name: "a::b::c" -> "c".
constexpr std::string_view lastName(std::string_view qualified) {
    const auto colons = qualified.rfind("::");
    return colons == std::string_view::npos ? qualified : qualified.substr(colons + 2);
}

}  // namespace app::detail

namespace app {

// "CakeMakerView" for CakeMakerView (the class's own name, without namespaces).
template <class T>
constexpr std::string_view typeName() {
    return detail::lastName(detail::argumentIn(detail::signatureOf<T>()));
}

// "nextPrevChange" for &CakeMakerView::nextPrevChange.
template <auto Method>
constexpr std::string_view memberName() {
    return detail::lastName(detail::argumentIn(detail::signatureOfValue<Method>()));
}

}  // namespace app
