/*
 * Shows the frame rate and free memory in two text lines on a black strip. Create opens the font's
 * data file, sets up the font and links the elements to the scene; the destructor closes the file
 * again. For each frame, NoteFrame decides whether a rewrite is due and takes the new rate, which
 * GetFrameRate then hands on for Update to show.
 */
#include "framework/scene/QxDebugDisplay.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

#include "framework/application/QxApplication.h"
#include "framework/scene/QxNode.h"

namespace {

constexpr std::string_view kDataFile = "debug.lmr";
constexpr std::string_view kFontPicture = "Lucida_Console_10";
constexpr int16_t kCellWidth = 12;
constexpr int16_t kCellHeight = 18;
constexpr int16_t kSpaceWidth = 4;
constexpr int16_t kLetterSpacing = 1;
constexpr int kCodeOfFirstGlyph = 31;
constexpr uint8_t kBlankGlyph = 1;

/// A rate in tenths of a frame a second, from times in milliseconds.
constexpr uint32_t kTenthsBySecond = 10 * 1000;

// With the text 5 down, a cell of 18 leaves one pixel of the 24 below it.
constexpr int16_t kStripHeight = kCellHeight + 6;
constexpr float kTextInset = 5;
constexpr float kMemoryLineLeft = 100;
constexpr float kInFrontOfEverything = 1.0e10F;

// The last digit is the fraction: 597 becomes "59.7".
std::string Tenths(uint64_t tenths) { return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10); }

std::string Megabytes(uint64_t bytes) {
    // A tenth of 1048576, rounded down, so 1048576 bytes read "1.0 Mb".
    constexpr uint64_t kTenthOfAMegabyte = 104'857;
    return Tenths(bytes / kTenthOfAMegabyte) + " Mb";
}

}  // namespace

std::unique_ptr<QxDebugDisplay> QxDebugDisplay::Create(QxNode& scene) {
    if (!scene.GetApplication().DataFileExists(kDataFile)) return nullptr;
    // The constructor opens the file that SetUpFont loads from. Should a later step throw, the
    // pointer destroys the display and so closes the file.
    std::unique_ptr<QxDebugDisplay> display(new QxDebugDisplay(scene.GetApplication()));
    display->SetUpFont();
    display->LinkTo(scene);
    return display;
}

QxDebugDisplay::QxDebugDisplay(QxApplication& application) : application_(application) {
    application_.OpenDataFile(kDataFile);
}

QxDebugDisplay::~QxDebugDisplay() { application_.CloseDataFile(kDataFile); }

void QxDebugDisplay::SetUpFont() {
    std::array<uint8_t, LumoBitmapFont::kGlyphCount> glyphs;
    glyphs.fill(kBlankGlyph);
    // Code 31 gets glyph 0, so a space, code 32, gets glyph 1, the same blank that the codes below
    // 31 keep, and "A", code 65, gets glyph 34.
    std::iota(glyphs.begin() + kCodeOfFirstGlyph, glyphs.end(), uint8_t{0});

    font_.SetFont(application_.LoadCanvas(kFontPicture, false), kCellWidth, kCellHeight);
    font_.SetCharMap(glyphs);
    font_.SetProportional(true);
    font_.SetSpaceWidth(kSpaceWidth);
    font_.SetLetterSpacing(kLetterSpacing);
    font_.ComputeGlyphWidths(kLumoBlack);
}

void QxDebugDisplay::LinkTo(QxNode& scene) {
    strip_.SetSize(QxNode::kViewWidth, kStripHeight);
    strip_.SetStyle({.colors = {.fill = kLumoBlack}});
    frameRateLine_.SetFont(&font_);
    memoryLine_.SetFont(&font_);

    const auto place = [&](LumoElement& element, float x, float y) {
        element.LinkToWorldAndInvalidate(scene);
        element.SetPosition(x, y, kInFrontOfEverything);
    };
    place(strip_, 0, 0);
    place(frameRateLine_, kTextInset, kTextInset);
    place(memoryLine_, kMemoryLineLeft, kTextInset);
}

bool QxDebugDisplay::NoteFrame(uint32_t tick, uint64_t shownPictures) {
    if (rewrittenAt_) {
        // Unsigned subtraction gives the right time even when the tick counter has wrapped around.
        const uint32_t time = tick - *rewrittenAt_;
        // Neither the tick nor the count moves here, so the measured span keeps growing until it
        // is long enough.
        if (time < kRewriteTime) return false;
        // 30 pictures in 502 milliseconds give 300000 / 502 = 597, or 59.7 a second. The first
        // call has no span to measure and leaves the rate unset.
        frameRate_ = static_cast<uint32_t>(kTenthsBySecond * (shownPictures - shownBefore_) / time);
    }
    rewrittenAt_ = tick;
    shownBefore_ = shownPictures;
    return true;
}

uint32_t QxDebugDisplay::GetFrameRate(uint32_t frameTime) const {
    // A frame time of 16 gives 625, or 62.5 a second; one of 0 counts as 1, which avoids a
    // division by zero.
    return frameRate_.value_or(kTenthsBySecond / std::max(frameTime, 1U));
}

void QxDebugDisplay::Update(uint32_t frameRate, const platform::MemoryStatus& memory) {
    const auto show = [](LumoTextElement& line, const std::string& text) {
        if (line.GetText() != text) line.SetText(text);
    };
    show(frameRateLine_, "FPS: " + Tenths(frameRate));
    show(memoryLine_, "  Sys free: " + std::to_string(100 - memory.loadPercent) + "% (RAM " +
                          Megabytes(memory.availablePhysical) + ") (VM " + Megabytes(memory.availablePageFile) + ")");
}
