#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/core/LumoError.h"

inline void PrintTo(LumoErrorCode code, std::ostream* out) { *out << LumoErrorMessage(code); }

/// The code of the LumoError that an action throws, or none.
template <class Action>
std::optional<LumoErrorCode> ErrorOf(Action&& action) {
    try {
        action();
    } catch (const LumoError& error) {
        return error.GetCode();
    }
    return std::nullopt;
}

/// EXPECT_LUMO_ERROR(BadFormat, canvas.Read(stream));
#define EXPECT_LUMO_ERROR(code, ...) EXPECT_EQ(ErrorOf([&] { __VA_ARGS__; }), LumoErrorCode::code)
