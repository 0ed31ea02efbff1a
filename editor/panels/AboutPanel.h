#pragma once

#include "editor/TolvaEditor.h"

#include <functional>

/** A small card over the editor: the product, the maker's line with the version, what
    it does, four steps on how to use it, the trademarks and a link to the review page.
    A click on the link opens it; a click anywhere else closes the panel.
    Message thread only. */
class TolvaEditor::AboutPanel : public juce::Component
{
public:
    AboutPanel();
    ~AboutPanel() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onClose;
    bool isApp = false;             // selects the step texts and the trademark line's product word
    juce::Rectangle<float> linkArea; // where the link was last drawn; empty before the first paint
    bool overLink = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
