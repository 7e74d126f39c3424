#pragma once

#include <span>

#include "engine/core/LumoFourCC.h"
#include "engine/core/LumoRetarget.h"
#include "engine/core/LumoString.h"

struct LumoPathRetarget : LumoRetarget {
    LumoPathRetarget() : LumoRetarget(LumoRetargetType::Path) {}

    LumoString name;
};

struct LumoFileFilter {
    LumoString description;
    LumoString pattern;
};

/// A file's name, with two codes that are carried along and never interpreted.
class LumoWinFilePath {
public:
    LumoWinFilePath() = default;
    explicit LumoWinFilePath(std::string_view name, uint32_t fileType = kLumoNullCode,
                             uint32_t creator = kLumoNullCode) {
        Set(name, fileType, creator);
    }

    void Set(std::string_view name, uint32_t fileType, uint32_t creator);
    void Copy(const LumoWinFilePath& other) { Set(other.GetName(), other.fileType_, other.creator_); }

    /// Shows the open or save dialog, which offers the file that was chosen last. When the user cancels, the answer is
    /// false and the path stays as it was.
    bool AskUser(std::span<const LumoFileFilter> filters, bool save, std::string_view title);

    const LumoString& GetName() const { return retarget_.name; }
    uint32_t GetFileType() const { return fileType_; }
    uint32_t GetCreator() const { return creator_; }

private:
    LumoPathRetarget retarget_;
    uint32_t fileType_ = kLumoNullCode;
    uint32_t creator_ = kLumoNullCode;
};
