#include "editor/TolvaEditor.h"

#include "editor/AdviceList.h"
#include "editor/ChapterMap.h"
#include "editor/OutputMeter.h"
#include "editor/Palette.h"
#include "editor/panels/AboutPanel.h"
#include "editor/panels/ExportPanel.h"
#include "editor/panels/FilesPanel.h"
#include "processor/TolvaProcessor.h"

// FRAME: the assembly, layout, themes, timer and snapshot are still to be written.

TolvaEditor::TolvaEditor (TolvaProcessor& p)
    : adviceList (std::make_unique<AdviceList>())
    , processor (p)
    , isApp (p.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
{
    Tolva::useColours (true);
    setLookAndFeel (&look);

    map = std::make_unique<ChapterMap>();
    meter = std::make_unique<OutputMeter>();
    adviceView.setViewedComponent (adviceList.get(), false);

    for (auto* child : std::initializer_list<juce::Component*> { map.get(), &adviceView, meter.get(), &infoStrip })
        addAndMakeVisible (child);

    setSize (designWidth, designHeight);
    startTimer (33);
}

TolvaEditor::~TolvaEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void TolvaEditor::resized() {}
void TolvaEditor::layoutStatus() {}
void TolvaEditor::applyTheme() {}
void TolvaEditor::showViewMenu() {}
TolvaEditor::Shown TolvaEditor::shown() const { return {}; }
void TolvaEditor::show (Tolva::Reading::Kind) {}
void TolvaEditor::updateMap() {}
void TolvaEditor::timerCallback() {}
void TolvaEditor::darkModeSettingChanged() {}
