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

    /** The four steps on how to use it: bouncing in a DAW for the plugin, exporting and
        dropping files for the application. */
    static juce::StringArray steps (bool isApp);

    /** The maker's line with the version of this build. */
    static juce::String makerLine();

    /** The line on the trademarks, naming the plugin or the app. */
    static juce::String trademarks (bool isApp);

    /** The review link's text and the page it opens. */
    static juce::String linkText();
    static juce::URL reviewPage();

    std::function<void()> onClose;
    bool isApp = false;              // selects the step texts and the trademark line's product word
    juce::Rectangle<float> linkArea; // where the link was last drawn; empty before the first paint
    bool overLink = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
