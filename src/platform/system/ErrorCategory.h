#pragma once

#include <string>
#include <system_error>

namespace platform {

/// The `std::error_category` of one enum of errors: its name, and a text for each error from `describe`, which answers
/// for the numbers that are no error too.
template <class Enum, const char* kName, const char* (*describe)(Enum)>
const std::error_category& ErrorCategoryOf() {
    class Category final : public std::error_category {
    public:
        const char* name() const noexcept override { return kName; }
        std::string message(int value) const override { return describe(static_cast<Enum>(value)); }
    };
    static const Category category;
    return category;
}

}  // namespace platform
