// The output meter at rest before the first block, playing a voice, clipping, and
// stopped with its peak numbers kept, in both themes.
#include "Pages.h"

#include "editor/OutputMeter.h"
#include "editor/Palette.h"
#include "style/Style.h"

namespace
{
using Meter = TolvaEditor::OutputMeter;

// Each meter is drawn in a box of this width and height, with the margin around the row and
// between the boxes.
constexpr int margin = 12, width = 96, height = 344;

struct State
{
    bool active;
    float rms[2], hold[2], peak[2];
};

// One column per entry, left to right. The first has never seen a block: its levels are zero and
// its peaks are -100. The third column's left peak of 0.4 dB is above full scale, which is the
// clipping case.
const State states[] = {
    { false, { 0.0f, 0.0f }, { 0.0f, 0.0f }, { -100.0f, -100.0f } }, // never saw a block
    { true, { -20.4f, -21.3f }, { -9.1f, -10.2f }, { -6.2f, -6.8f } },
    { true, { -4.6f, -2.4f }, { -0.2f, 0.0f }, { 0.4f, -2.96f } },
    { false, { -20.4f, -21.3f }, { -9.1f, -10.2f }, { -3.0f, -2.9f } }, // stopped
};

void paintMeters (juce::Graphics& g, bool dark)
{
    Tolva::useColours (dark);
    quarn::style::refined = true;
    g.fillAll (Tolva::colours::frame);

    int x = margin;

    for (const auto& state : states)
    {
        Meter meter;
        meter.setSize (width, height);
        meter.active = state.active;

        for (int c = 0; c < 2; ++c)
        {
            meter.rmsDb[c] = state.rms[c];
            meter.holdDb[c] = state.hold[c];
            meter.peakDb[c] = state.peak[c];
        }

        // Each setOrigin moves the origin from where it already is. Saving and restoring the state
        // keeps each offset absolute instead of adding onto the previous meter's offset.
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (x, margin);
        meter.paintEntireComponent (g, true);
        x += width + margin;
    }
}

// With four states the page is 4 × (96 + 12) + 12 = 444 pixels wide. The page height adds one
// margin above the meters and one below.
constexpr int pageWidth = (int) std::size (states) * (width + margin) + margin;

const bool added = TolvaGallery::add ({ "meter-dark", pageWidth, height + 2 * margin, [] (juce::Graphics& g) { paintMeters (g, true); } }) && TolvaGallery::add ({ "meter-light", pageWidth, height + 2 * margin, [] (juce::Graphics& g) { paintMeters (g, false); } });
} // namespace
