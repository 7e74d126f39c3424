/*
 * Makes a std::error_code from a MovieError, in a category that takes its name and its texts from
 * here.
 */
#include "platform/video/MovieError.h"

#include "platform/system/ErrorCategory.h"

namespace platform {
namespace {

constexpr char kName[] = "movie";

const char* Describe(MovieError error) {
    switch (error) {
        case MovieError::BadHeader: return "its header is damaged";
        case MovieError::Truncated: return "the file is shorter than its header and frame table say";
        case MovieError::BadLayout: return "its frames cannot be told apart";
        case MovieError::BadTables: return "the tables that its pictures are decoded with are damaged";
    }
    // Reached by a value that is no enumerator, such as 0, which the enum leaves free by starting
    // at 1.
    return "no error";
}

}  // namespace

std::error_code make_error_code(MovieError error) {
    return {static_cast<int>(error), ErrorCategoryOf<MovieError, kName, Describe>()};
}

}  // namespace platform
