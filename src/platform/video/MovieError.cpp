#include "platform/video/MovieError.h"

#include <string>

namespace platform {
namespace {

class MovieCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "movie"; }

    std::string message(int error) const override {
        switch (static_cast<MovieError>(error)) {
            case MovieError::BadHeader: return "its header is damaged";
            case MovieError::Truncated: return "the file is shorter than its header and frame table say";
            case MovieError::BadLayout: return "its frames cannot be told apart";
            case MovieError::BadTables: return "the tables that its pictures are decoded with are damaged";
        }
        return "no error";
    }
};

}  // namespace

std::error_code make_error_code(MovieError error) {
    static const MovieCategory category;
    return {static_cast<int>(error), category};
}

}  // namespace platform
