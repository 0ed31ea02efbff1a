#pragma once

#include "core/FileFacts.h"
#include "core/Reading.h"
#include "editor/TolvaEditor.h"

#include <functional>
#include <optional>

/** The overlay with ACX's seven file rules (Tolva::FileRule), each marked met, not met or
    for information from what the editor showed when it opened; it does not follow later
    changes. Closed by any click on it. Message thread only. */
class TolvaEditor::ExportPanel : public juce::Component
{
public:
    ExportPanel();
    ~ExportPanel() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The line under the rules: where they come from and what was checked. */
    static juce::String footer (bool hasFacts, bool isApp);

    std::function<void()> onDismiss;
    Tolva::Reading reading;                // the reading the rules are judged from
    std::optional<Tolva::FileFacts> facts; // the file's facts; empty outside the files view
    bool isApp = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportPanel)
};
