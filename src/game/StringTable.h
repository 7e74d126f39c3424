/*
 * Maps a text's id to its wording at no cost in memory or time at start-up. The views point at
 * literals, which last as long as the program, so callers may keep them. Parts in braces, such as
 * {file}, are returned as they stand; whoever shows the text has to fill them in.
 */
#pragma once

#include <string_view>

#include "framework/application/QxApplication.h"

/// The program's texts; empty for an entry that it does not have.
constexpr std::string_view StringTableEntry(QxStringId id) {
    switch (id) {
        case QxStringId::NotEightBits:
            return "The display is not set to 256 colours.\n"
                   "Paddock will run, but it looks best with \"Desktop Depth\" = 8 in its settings.";
        case QxStringId::NoDisplayMode:
            return "Paddock needs a display of at least 640 x 480 pixels and 256 colours.\n"
                   "Please check \"Desktop Width\", \"Desktop Height\" and \"Desktop Depth\" in its settings.";
        case QxStringId::NotInstalled:
            return "Paddock does not know where its data files are.\n"
                   "Please set \"HD Path\" and \"CD Path\" in the file {file}.";
        case QxStringId::InsertDisc:
            return "Paddock cannot find common.lmr in its CD folder.\n"
                   "Please insert the disc, or correct \"CD Path\" in the file {file}.";
        // More than a caption: start-up also uses it as the name that tells whether a copy is
        // running, to find that copy's window, and as a folder name for the log.
        case QxStringId::Title: return "Paddock";
        case QxStringId::UnexpectedError:
            return "Paddock has met an unexpected error and must stop.\n"
                   "A data file may be missing or damaged; the file {log} tells more.";
        case QxStringId::UnexpectedErrorUnlogged:
            return "Paddock has met an unexpected error and must stop.\n"
                   "A data file may be missing or damaged, and no log could be written to tell more.\n"
                   "It was looked for at:\n{log}";
        case QxStringId::NoDataFiles:
            return "Paddock cannot find its data files in its HD folder.\n"
                   "Please correct \"HD Path\" in the file {file}.";
        case QxStringId::UnusableScreen:
            return "Paddock cannot show its pictures on this display, whose colours are too few or cannot be chosen.\n"
                   "Please start it on a display of 256 colours or more.";
        // LoadString turns this into an empty string, so an id without a text raises no error.
        default: return {};
    }
}
