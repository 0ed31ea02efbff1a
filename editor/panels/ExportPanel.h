#pragma once

#include "core/FileFacts.h"
#include "core/Reading.h"
#include "editor/TolvaEditor.h"

#include <functional>
#include <optional>

/** The overlay with ACX's seven file rules, each marked met, not met or for information
    from what the editor showed when it opened. Closed by any click on it.
    Message thread only. */
class TolvaEditor::ExportPanel : public juce::Component
{
public:
    ExportPanel();
    ~ExportPanel() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onDismiss;
    Tolva::Reading reading;                // the reading the rules are judged from
    std::optional<Tolva::FileFacts> facts; // the file's facts; empty outside the files view
    bool isApp = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportPanel)
};
