// A store key that carries the type of its value, so the typed store calls cannot read or write a key
// with another type than the one it is kept with. The game's keys are all in state/keys.h; a key is
// made only there, from a literal or by the functions that build numbered keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zel {

enum class PrefType { Int, Float, Long, String, Bool };

// The stored type of each C++ value type a key may carry.
template <typename T>
inline constexpr bool kIsPrefValueType =
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, bool>;

template <typename T>
constexpr PrefType pref_type_of() {
    static_assert(kIsPrefValueType<T>, "a store key holds an int32, float, int64, string or bool");
    if constexpr (std::is_same_v<T, std::int32_t>) return PrefType::Int;
    if constexpr (std::is_same_v<T, float>) return PrefType::Float;
    if constexpr (std::is_same_v<T, std::int64_t>) return PrefType::Long;
    if constexpr (std::is_same_v<T, std::string>) return PrefType::String;
    return PrefType::Bool;
}

namespace keys::detail {
// Only the builders of numbered keys in state/keys.cpp make keys from run-time text.
struct BuiltName {
    explicit BuiltName() = default;
};
}  // namespace keys::detail

// The name is held inside the key (no allocation, no lifetime to watch), so a numbered key built at
// run time is as cheap to pass around as a literal one.
template <typename T>
class PrefKey {
public:
    using value_type = T;
    static constexpr std::size_t kMaxName = 31;
    static constexpr PrefType kType = pref_type_of<T>();

    template <std::size_t N>
    consteval explicit PrefKey(const char (&name)[N]) : size_(static_cast<std::uint8_t>(N - 1)) {
        static_assert(N >= 2 && N - 1 <= kMaxName, "a key name has 1 to kMaxName characters");
        for (std::size_t i = 0; i + 1 < N; ++i) text_[i] = name[i];
    }

    // prefix + suffix; the caller has checked that it fits in kMaxName.
    constexpr PrefKey(keys::detail::BuiltName, std::string_view prefix, std::string_view suffix)
        : size_(static_cast<std::uint8_t>(prefix.size() + suffix.size())) {
        std::size_t n = 0;
        for (char c : prefix) text_[n++] = c;
        for (char c : suffix) text_[n++] = c;
    }

    constexpr std::string_view name() const { return {text_, size_}; }
    friend constexpr bool operator==(const PrefKey& a, const PrefKey& b) { return a.name() == b.name(); }

private:
    char text_[kMaxName] = {};
    std::uint8_t size_ = 0;
};

using IntKey = PrefKey<std::int32_t>;
using FloatKey = PrefKey<float>;
using LongKey = PrefKey<std::int64_t>;
using StringKey = PrefKey<std::string>;  // dates are text too, in the device culture's form
using BoolKey = PrefKey<bool>;

// What a typed set accepts for a key of type T: a string key any text, any other key a value that
// converts to T without narrowing (so a double, a wider integer or a bool is refused at compile time).
template <typename V, typename T>
concept PrefValueFor = (std::is_same_v<T, std::string> && std::is_convertible_v<V, std::string_view>) ||
                       (!std::is_same_v<T, std::string> &&
                        (!std::is_same_v<std::remove_cvref_t<V>, bool> ||
                         std::is_same_v<T, bool>)&&requires(V && v) { T{static_cast<V&&>(v)}; });

}  // namespace zel
