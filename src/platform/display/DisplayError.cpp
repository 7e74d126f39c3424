/*
 * Turns a `DisplayError` into a `std::error_code`: `make_error_code` pairs its number with
 * `DisplayCategory`, whose texts come from `Describe`.
 */
#include "platform/display/DisplayError.h"

#include "platform/system/ErrorCategory.h"

namespace platform {
namespace {

// A named array, since a string literal cannot be a template argument.
constexpr char kName[] = "display";

const char* Describe(DisplayError error) {
    switch (error) {
        case DisplayError::NoHostDisplay: return "there is no display to open a window on";
        case DisplayError::NoSuchDriver: return "the display driver cannot be opened";
        case DisplayError::UnsupportedMode: return "the display has no such mode";
        case DisplayError::NotExclusive: return "the display is not held exclusively";
        case DisplayError::OutOfMemory: return "there is no memory left for the surface";
        case DisplayError::BadSize: return "the size or rectangle does not fit";
        case DisplayError::CannotFlip: return "the surface cannot flip";
        case DisplayError::FlipPending: return "the last flip has not finished";
        case DisplayError::SurfaceLost: return "the surface is lost";
        case DisplayError::SurfaceBusy: return "the surface is locked";
        case DisplayError::WrongFormat: return "the surface has another pixel format";
        case DisplayError::UnusableScreen:
            return "its pixels have neither 15 bits or more nor a palette of 256 colours that can be chosen";
    }
    // Reached by a number that no enumerator has, such as 13. With no `default` above, a compiler
    // can warn of an enumerator left out.
    return "unknown display error";
}

}  // namespace

const std::error_category& DisplayCategory() { return ErrorCategoryOf<DisplayError, kName, Describe>(); }

// Two codes are equal only if their categories are the same object, so the category is taken from
// that one function.
std::error_code make_error_code(DisplayError error) { return {static_cast<int>(error), DisplayCategory()}; }

}  // namespace platform
