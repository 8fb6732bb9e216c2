// Fills the gaps of the browser toolchain's older libc++: the std::ranges algorithms and views::reverse
// (only the iterator forms exist there) and floating-point std::to_chars. Forced into every web translation
// unit; the native build never sees it. Add a missing algorithm here, in the same shape.
#pragma once
#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <utility>

namespace std {

// Shortest text that reads back as the same value, like the real to_chars.
inline to_chars_result to_chars(char* first, char* last, double value) {
    // Room for 17 significant digits with sign, point and exponent, plus the terminating zero that
    // snprintf writes.
    char buf[40];
    int n = 0;
    // Tries one digit more each time until the text reads back equal; 17 digits are enough for any
    // finite double. 0.1 stops at the first try, one third at 16 digits, and 100 becomes "1e+02".
    // NaN equals nothing, so it runs through all the tries and keeps the last text.
    for (int precision = 1; precision <= 17; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    // Like the standard function, reports a buffer that is too small by returning `last` with
    // value_too_large; nothing has been written to it by then.
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    // Copies without the terminating zero, so callers must use the returned pointer as the end.
    std::memcpy(first, buf, size_t(n));
    return {first + n, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    char buf[32];
    int n = 0;
    // Nine significant digits identify any finite float. The test reads back with strtof, because
    // as a double the short text would differ: 0.1f is not the double 0.1, and "0.1" would be
    // rejected.
    for (int precision = 1; precision <= 9; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*g", precision, double(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, size_t(n));
    return {first + n, errc{}};
}

namespace ranges {
namespace compat {

// Joins a predicate and a projection into one callable for the iterator algorithms. It holds both
// by reference, so it must not outlive them; the callers here pass their own parameters and use it
// within the same call.
template <class F, class P>
auto Projected(F& f, P& p) {
    return [&](auto&&... xs) -> decltype(auto) {
        return std::invoke(f, std::invoke(p, std::forward<decltype(xs)>(xs))...);
    };
}

// Loops by hand, so the end may be a sentinel of another type than the iterator. No match gives
// the end. The result points into `r`, so don't keep it from a temporary container.
struct Find {
    template <class R, class T, class P = std::identity>
    auto operator()(R&& r, const T& value, P proj = {}) const {
        auto it = std::ranges::begin(r);
        for (auto end = std::ranges::end(r); it != end; ++it)
            if (std::invoke(proj, *it) == value) break;
        return it;
    }
};

// Hands over to std::find_if, which takes one iterator type; a range whose begin and end differ in
// type does not compile here. The same holds for the other wrappers around iterator algorithms.
struct FindIf {
    template <class R, class F, class P = std::identity>
    auto operator()(R&& r, F pred, P proj = {}) const {
        return std::find_if(std::ranges::begin(r), std::ranges::end(r), Projected(pred, proj));
    }
};

struct FindIfNot {
    template <class R, class F, class P = std::identity>
    auto operator()(R&& r, F pred, P proj = {}) const {
        return std::find_if_not(std::ranges::begin(r), std::ranges::end(r), Projected(pred, proj));
    }
};

struct Count {
    template <class R, class T, class P = std::identity>
    auto operator()(R&& r, const T& value, P proj = {}) const {
        std::ptrdiff_t n = 0;
        // Adds the comparison's result as 0 or 1, so == has to give something that converts to a
        // number.
        for (auto&& x : r) n += std::invoke(proj, x) == value;
        return n;
    }
};

struct CountIf {
    template <class R, class F, class P = std::identity>
    auto operator()(R&& r, F pred, P proj = {}) const {
        return std::count_if(std::ranges::begin(r), std::ranges::end(r), Projected(pred, proj));
    }
};

// One loop for both questions: it stops at the first element whose answer differs from All and
// returns the opposite. With All true that is all_of, with All false any_of. An empty range
// returns All itself: true for all_of, false for any_of.
template <bool All, bool Want>
struct Quantifier {
    template <class R, class F, class P = std::identity>
    bool operator()(R&& r, F pred, P proj = {}) const {
        for (auto&& x : r)
            if (bool(std::invoke(pred, std::invoke(proj, x))) != All) return !All;
        return All;
    }
};

// Compares projected values but moves whole elements. `comp` must be a strict weak ordering: one
// that answers true for equal elements breaks std::sort. Equal elements may change their order;
// StableSort keeps it.
struct Sort {
    template <class R, class C = std::ranges::less, class P = std::identity>
    auto operator()(R&& r, C comp = {}, P proj = {}) const {
        auto pc = [&](auto& a, auto& b) {
            return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
        };
        std::sort(std::ranges::begin(r), std::ranges::end(r), pc);
        return std::ranges::end(r);
    }
};

// Same shape as Sort, but elements that compare equal stay in the order they had, as when sorting
// by one field after another.
struct StableSort {
    template <class R, class C = std::ranges::less, class P = std::identity>
    auto operator()(R&& r, C comp = {}, P proj = {}) const {
        auto pc = [&](auto& a, auto& b) {
            return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
        };
        std::stable_sort(std::ranges::begin(r), std::ranges::end(r), pc);
        return std::ranges::end(r);
    }
};

// First element not less than `value`, in a range already ordered by the same comp and proj. In
// {1, 3, 3, 5}, 3 gives index 1. The projection applies to the elements, not to `value`.
struct LowerBound {
    template <class R, class T, class C = std::ranges::less, class P = std::identity>
    auto operator()(R&& r, const T& value, C comp = {}, P proj = {}) const {
        return std::lower_bound(std::ranges::begin(r), std::ranges::end(r), value, [&](auto& a, const T& v) {
            return std::invoke(comp, std::invoke(proj, a), v);
        });
    }
};

// First element greater than `value`; in {1, 3, 3, 5}, 3 gives index 3, so together with
// LowerBound it encloses the equal run. std::upper_bound passes the value first and the element
// second, the reverse of lower_bound, hence the swapped lambda parameters.
struct UpperBound {
    template <class R, class T, class C = std::ranges::less, class P = std::identity>
    auto operator()(R&& r, const T& value, C comp = {}, P proj = {}) const {
        return std::upper_bound(std::ranges::begin(r), std::ranges::end(r), value, [&](const T& v, auto& a) {
            return std::invoke(comp, v, std::invoke(proj, a));
        });
    }
};

// Among equal extremes both forms return the first, and an empty range gives its end, so test the
// result before dereferencing it.
template <bool Max>
struct Extreme {
    template <class R, class C = std::ranges::less, class P = std::identity>
    auto operator()(R&& r, C comp = {}, P proj = {}) const {
        auto pc = [&](auto& a, auto& b) {
            return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
        };
        if constexpr (Max)
            return std::max_element(std::ranges::begin(r), std::ranges::end(r), pc);
        else
            return std::min_element(std::ranges::begin(r), std::ranges::end(r), pc);
    }
};

// Reverses the elements in place; ReverseAdaptor below leaves them where they are and walks
// backwards.
struct Reverse {
    template <class R>
    auto operator()(R&& r) const {
        std::reverse(std::ranges::begin(r), std::ranges::end(r));
        return std::ranges::end(r);
    }
};

// Moves the kept elements to the front and returns the leftover tail; the container keeps its size
// until the caller erases that tail. Removing the even numbers from {1, 2, 3, 4} leaves 1, 3 in
// front and a tail of two elements with unspecified values.
struct RemoveIf {
    template <class R, class F, class P = std::identity>
    auto operator()(R&& r, F pred, P proj = {}) const {
        auto first = std::remove_if(std::ranges::begin(r), std::ranges::end(r), Projected(pred, proj));
        return std::ranges::subrange(first, std::ranges::end(r));
    }
};

struct Remove {
    template <class R, class T, class P = std::identity>
    auto operator()(R&& r, const T& value, P proj = {}) const {
        auto first = std::remove_if(std::ranges::begin(r), std::ranges::end(r),
                                    [&](auto& x) { return std::invoke(proj, x) == value; });
        return std::ranges::subrange(first, std::ranges::end(r));
    }
};

// Returns just the output iterator, one past the last element written. The destination needs
// enough room already, or must be an inserter.
struct Copy {
    template <class R, class O>
    auto operator()(R&& r, O out) const {
        return std::copy(std::ranges::begin(r), std::ranges::end(r), out);
    }
};

struct Fill {
    template <class R, class T>
    auto operator()(R&& r, const T& value) const {
        std::fill(std::ranges::begin(r), std::ranges::end(r), value);
        return std::ranges::end(r);
    }
};

// Passes both ends of both ranges, so ranges of different length are unequal and neither is read
// past its end.
struct Equal {
    template <class A, class B>
    bool operator()(A&& a, B&& b) const {
        return std::equal(std::ranges::begin(a), std::ranges::end(a), std::ranges::begin(b),
                          std::ranges::end(b));
    }
};

struct ForEach {
    template <class R, class F, class P = std::identity>
    void operator()(R&& r, F f, P proj = {}) const {
        for (auto&& x : r) std::invoke(f, std::invoke(proj, x));
    }
};

// R is deduced as a reference for an lvalue, so the view then borrows the range and must not
// outlive it; a temporary is moved in and lives with the view.
template <class R>
class ReverseView : public std::ranges::view_interface<ReverseView<R>> {
public:
    explicit ReverseView(R&& r) : r_(std::forward<R>(r)) {}
    // A reverse iterator refers to the element before its base, so starting from the end gives the
    // last element first: {1, 2, 3} is walked as 3, 2, 1. The range needs iterators that can step
    // backwards.
    auto begin() { return std::make_reverse_iterator(std::ranges::end(r_)); }
    auto end() { return std::make_reverse_iterator(std::ranges::begin(r_)); }
    auto begin() const { return std::make_reverse_iterator(std::ranges::end(r_)); }
    auto end() const { return std::make_reverse_iterator(std::ranges::begin(r_)); }

private:
    R r_;  // a reference for lvalues, the range itself for temporaries
};

struct ReverseAdaptor {
    template <class R>
    auto operator()(R&& r) const {
        return ReverseView<R>(std::forward<R>(r));
    }
    // Makes `range | views::reverse` work; as a friend it is found through the adaptor operand,
    // without a using declaration.
    template <class R>
    friend auto operator|(R&& r, const ReverseAdaptor& a) {
        return a(std::forward<R>(r));
    }
};

}  // namespace compat

inline constexpr compat::Find find{};
inline constexpr compat::FindIf find_if{};
inline constexpr compat::FindIfNot find_if_not{};
inline constexpr compat::Count count{};
inline constexpr compat::CountIf count_if{};
inline constexpr compat::Quantifier<true, true> all_of{};
inline constexpr compat::Quantifier<false, true> any_of{};
// The negation of any_of, so an empty range gives true.
inline constexpr struct {
    template <class R, class F, class P = std::identity>
    bool operator()(R&& r, F pred, P proj = {}) const {
        return !compat::Quantifier<false, true>{}(std::forward<R>(r), pred, proj);
    }
} none_of{};
inline constexpr compat::Sort sort{};
inline constexpr compat::StableSort stable_sort{};
inline constexpr compat::LowerBound lower_bound{};
inline constexpr compat::UpperBound upper_bound{};
inline constexpr compat::Extreme<true> max_element{};
inline constexpr compat::Extreme<false> min_element{};
inline constexpr compat::Reverse reverse{};
inline constexpr compat::RemoveIf remove_if{};
inline constexpr compat::Remove remove{};
inline constexpr compat::Copy copy{};
inline constexpr compat::Fill fill{};
inline constexpr compat::Equal equal{};
inline constexpr compat::ForEach for_each{};

namespace views {
// A separate object from ranges::reverse above: this one gives a view, that one changes the range.
inline constexpr compat::ReverseAdaptor reverse{};
}  // namespace views

}  // namespace ranges
}  // namespace std
#endif
