#pragma once

#include "core/Verdict.h"
#include "editor/TolvaEditor.h"

#include <vector>

namespace Tolva
{
struct AdviceContent;
}

/** The scrolling content of the advice area: an opening sentence, the verdict's steps
    (each with its lines, or the same advice as the sibling plugin's settings) and a
    closing text, or a state text when there is nothing to judge. The editor rebuilds it
    (paintAdvice) only when its content changed; it draws stored layouts only.
    Message thread only. */
class TolvaEditor::AdviceList : public juce::Component
{
public:
    struct Item
    {
        Tolva::Verdict::Step::Type type {};
        int stepNumber = 0; // 1, 2, 3 ... counting the fix steps only; 0 for the others
        juce::String title;
        juce::StringArray lines; // the step's lines, or its sibling lines when asOxbel
        bool asOxbel = false;    // the switch is on and the step has sibling lines
    };

    struct Laid
    {
        float y = 0.0f; // top of the item in the list
        float height = 0.0f;
        juce::TextLayout title;
        std::vector<juce::TextLayout> lines;
        std::vector<float> offsets; // top of each line relative to y
    };

    AdviceList();
    ~AdviceList() override;

    void paint (juce::Graphics& g) override;

    /** Takes content when its key differs from shownKey: stores the key, lays the
        content out at width, sizes the list to it and scrolls the viewport around the
        list back to the top. Otherwise the list keeps its layouts and scroll position.
        Returns whether it laid out. */
    bool update (const Tolva::AdviceContent& content, juce::String& shownKey, int width);

    /** Lays content out at width and sizes the list to it (keeping its position). */
    void rebuild (const Tolva::AdviceContent& content, int width);

    juce::String sentence; // opening sentence, may be empty
    juce::String body;     // closing text: the verdict's closing message, or the state text
    juce::Colour sentenceColour;
    bool stateMode = false; // a state text rather than a verdict
    std::vector<Item> items;
    juce::TextLayout sentenceLayout;
    juce::TextLayout bodyLayout; // height 0 when body is empty
    float bodyY = 0.0f;
    std::vector<Laid> laid; // parallel to items

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdviceList)
};
