#pragma once

#include <utility>
#include <variant>

namespace tivorel {

// A value, or an error that says why there is none. The chart logic never throws for bad input.
template <typename T, typename E>
class Outcome {
public:
    Outcome(T value) : content_(std::in_place_index<0>, std::move(value)) {}
    Outcome(E error) : content_(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return content_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    const T& value() const { return std::get<0>(content_); }
    const E& error() const { return std::get<1>(content_); }
    const T* operator->() const { return &value(); }
    const T& operator*() const { return value(); }

private:
    std::variant<T, E> content_;
};

}  // namespace tivorel
