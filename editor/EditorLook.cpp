#include "editor/TolvaEditor.h"

// FRAME: the look's drawing, the three buttons and the size menu are still to be written.

TolvaEditor::Look::Look() = default;
TolvaEditor::Look::~Look() = default;

void TolvaEditor::Look::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background, bool highlighted, bool down)
{
    quarn::LookAndFeel::drawButtonBackground (g, button, background, highlighted, down);
}

void TolvaEditor::Look::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    quarn::LookAndFeel::drawButtonText (g, button, highlighted, down);
}

void TolvaEditor::Look::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    quarn::LookAndFeel::drawPopupMenuBackground (g, width, height);
}

void TolvaEditor::Look::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                           const juce::Colour* textColour)
{
    quarn::LookAndFeel::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                           shortcutKeyText, icon, textColour);
}

TolvaEditor::InfoButton::InfoButton() : juce::Button ("About") {}
TolvaEditor::InfoButton::~InfoButton() = default;
void TolvaEditor::InfoButton::paintButton (juce::Graphics&, bool, bool) {}

TolvaEditor::ViewButton::ViewButton() : juce::Button ("View") {}
TolvaEditor::ViewButton::~ViewButton() = default;
void TolvaEditor::ViewButton::paintButton (juce::Graphics&, bool, bool) {}

TolvaEditor::OxbelSwitch::OxbelSwitch() : juce::Button ("Oxbel Settings") { setClickingTogglesState (true); }
TolvaEditor::OxbelSwitch::~OxbelSwitch() = default;
void TolvaEditor::OxbelSwitch::paintButton (juce::Graphics&, bool, bool) {}

TolvaEditor::AdviceViewport::AdviceViewport() = default;
TolvaEditor::AdviceViewport::~AdviceViewport() = default;

void TolvaEditor::AdviceViewport::visibleAreaChanged (const juce::Rectangle<int>&)
{
    if (onScrolled)
        onScrolled();
}

void TolvaEditor::showSizeMenu() {}
