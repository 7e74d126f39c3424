#pragma once

#include <type_traits>
#include <utility>

/// Gives a variable another value until the end of the scope, however that comes.
template <class T>
class [[nodiscard]] LumoScopedValue {
public:
    LumoScopedValue(T& variable, std::type_identity_t<T> value)
        : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
    LumoScopedValue(const LumoScopedValue&) = delete;
    LumoScopedValue& operator=(const LumoScopedValue&) = delete;
    ~LumoScopedValue() { variable_ = std::move(saved_); }

private:
    T& variable_;
    T saved_;
};

/// Runs an action, which must not throw, at the end of the scope.
template <class Action>
class [[nodiscard]] LumoScopeExit {
public:
    explicit LumoScopeExit(Action action) : action_(std::move(action)) {}
    LumoScopeExit(const LumoScopeExit&) = delete;
    LumoScopeExit& operator=(const LumoScopeExit&) = delete;
    ~LumoScopeExit() { action_(); }

private:
    Action action_;
};
