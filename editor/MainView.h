#pragma once

#include "core/Verdict.h"
#include "editor/TolvaEditor.h"

/** The painted regions of the main view as free functions of their area and of values,
    so that the gallery and the tests paint every state of each region without an
    editor around it. TolvaEditor's paint calls them with its layout; what each region
    says is decided in StatusLine.h, LevelCard.h, RoomTone.h and AdviceContent.h.

    Defined where the editor's own painting of that region is: the header, the status
    bar and the overlays in MainView.cpp, the cards and the room-tone row in
    LevelCards.cpp, the advice headline in AdviceList.cpp. Message thread (they draw
    with the editor palette). */
namespace Tolva
{

struct AdviceContent;
struct StatusLine;

/** A filled panel with a 1 px edge drawn half a pixel inside it. */
void paintPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour fill, juce::Colour edge, float corner);

/** The wordmark, the divider, the product title and the subtitle. */
void paintHeader (juce::Graphics& g, juce::Rectangle<int> area);

/** Where the status bar's parts go. */
struct StatusBarLayout
{
    juce::Rectangle<int> area;    // the whole bar
    juce::Rectangle<int> tabWell; // behind the view tabs; empty in the standalone application
    juce::Rectangle<int> text;    // between the tabs or file arrows and the buttons on the right
};

/** The status bar's background, state dot, tab well, chips, label and text. */
void paintStatusBar (juce::Graphics& g, const StatusBarLayout& layout, const StatusLine& line);

/** The three level cards in the cards area. */
void paintLevelCards (juce::Graphics& g, juce::Rectangle<int> area, const TolvaEditor::Shown& s, const Verdict& verdict);

/** The ROOM TONE row in its area. */
void paintRoomToneRow (juce::Graphics& g, juce::Rectangle<int> area, const TolvaEditor::Shown& s, const Verdict& verdict);

/** The advice area's background, headline and note (the list is a child component). */
void paintAdviceHeading (juce::Graphics& g, juce::Rectangle<int> area, const AdviceContent& content, const juce::String& note);

/** The overlay while files are dragged over a window of that size. */
void paintDropOverlay (juce::Graphics& g, int width, int height);

/** The marker's halo and dot alpha bytes at a time of the high-resolution millisecond
    counter: a 0.8 Hz pulse. */
struct PulseAlphas
{
    juce::uint8 halo = 0;
    juce::uint8 dot = 0;
};

PulseAlphas pulseAlphas (double milliseconds);

/** The marker, pulsing at those alphas, at the right end of the tab's bounds. */
void paintPulse (juce::Graphics& g, juce::Rectangle<int> tab, PulseAlphas alphas);

} // namespace Tolva
