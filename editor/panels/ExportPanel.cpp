/*
 * Draws a card of file rules for export, each row marked met, unmet or for information, with a
 * footer on where the rules come from. showExportSettings builds the panel from what the editor
 * shows at that moment, copying a reading and, in the files view, the file's facts into it. paint
 * asks FileRule::rulesFor for the rules from those copies each time it draws. Any click calls
 * onDismiss, which the editor turns into a posted reset of its exportPanel.
 */
#include "editor/panels/ExportPanel.h"

#include "core/FileRule.h"
#include "editor/Drawing.h"
#include "editor/Marks.h"
#include "editor/Palette.h"
#include "editor/panels/PanelCard.h"
#include "style/Fonts.h"
#include "toolkit/Fonts.h"

namespace
{
// Geometry of the panel, in design units.
namespace Layout
{
    constexpr float cardWidth = 620.0f;
    constexpr float cardHeight = 450.0f;
    constexpr float insetX = 32.0f, insetY = 26.0f; // the inner origin, from the card's corner
    constexpr float width = 556.0f;                 // of every line
    constexpr float titleHeight = 28.0f;
    constexpr float subtitleTop = 28.0f, subtitleHeight = 20.0f;
    constexpr float rulesTop = 58.0f, rulesHeight = 340.0f;
    constexpr float mark = 20.0f, markGap = 12.0f;
    constexpr float infoDotInset = 6.0f; // an info mark is an 8 px dot in the mark's box
    // 556 - 20 - 12 = 524: the text column starts after the mark and its gap.
    constexpr float textWidth = width - mark - markGap;
    constexpr float minimumRow = 20.0f, ruleGap = 10.0f;
    constexpr float lineSpacing = 3.0f;
    constexpr float footerHeight = 48.0f;
    constexpr int footerLines = 3;
} // namespace Layout

constexpr int regular = 0, semiBold = 2; // weights of quarn::style::fonts::printed
} // namespace

TolvaEditor::ExportPanel::ExportPanel() = default;
TolvaEditor::ExportPanel::~ExportPanel() = default;

void TolvaEditor::ExportPanel::mouseUp (const juce::MouseEvent&)
{
    if (onDismiss)
        onDismiss();
}

juce::String TolvaEditor::ExportPanel::footer (bool hasFacts, bool isApp)
{
    // Facts take precedence: with them, the footer says the file itself was checked, for the
    // plugin and the app alike. Without them, the app and the plugin get different advice on
    // dropping a finished file.
    if (hasFacts)
        return "From ACX's audio submission requirements (updated April 2026). Checked from the file itself.";

    if (isApp)
        return "From ACX's audio submission requirements (updated April 2026). Drop a finished file on the window to check it against these.";

    return "From ACX's audio submission requirements (April 2026). The plugin hears your project, not the file your DAW writes: drop the finished file on the window to check its format.";
}

void TolvaEditor::ExportPanel::paint (juce::Graphics& g)
{
    namespace colours = Tolva::colours;
    namespace fonts = quarn::style::fonts;

    const auto card = Tolva::panels::cardIn (getLocalBounds(), Layout::cardWidth, Layout::cardHeight);
    const auto x0 = card.getX() + Layout::insetX;
    const auto y0 = card.getY() + Layout::insetY;

    Tolva::panels::drawCard (g, getLocalBounds(), card);
    Tolva::panels::drawTitle (g, dacu::fonts::brand (15.0f).withExtraKerningFactor (0.12f), { x0, y0, Layout::width, Layout::titleHeight },
                              "EXPORT", "SETTINGS FOR ACX");

    g.setColour (Tolva::teal);
    g.setFont (fonts::printed (14.56f, semiBold));
    g.drawText ("What each file must be", juce::Rectangle<float> (x0, y0 + Layout::subtitleTop, Layout::width, Layout::subtitleHeight),
                juce::Justification::centredLeft, true);

    // y walks down the rules area and free is what is left of its 340 units; rows and gaps are
    // both cut to free, so nothing is drawn past the area.
    auto y = y0 + Layout::rulesTop;
    auto free = Layout::rulesHeight;

    for (const auto& rule : Tolva::FileRule::rulesFor (reading, facts))
    {
        juce::AttributedString text;
        text.setLineSpacing (Layout::lineSpacing);
        text.append (rule.title + ".", fonts::printed (14.56f, semiBold), colours::text);

        if (rule.detail.isNotEmpty())
            text.append ("\n" + rule.detail, fonts::printed (13.44f, regular),
                         rule.state == Tolva::FileRule::met ? colours::meterGreen
                                                            : (rule.state == Tolva::FileRule::unmet ? colours::meterAmber : colours::muted));

        juce::TextLayout layout;
        layout.createLayout (text, Layout::textWidth);

        // A row is at least minimumRow tall, so a one-line rule still fits its mark, and at most
        // what is left. With free 30 and a 24-unit layout, the row is 24, the gap is min(10, 6) =
        // 6 and free ends at 0, so any later rule gets a zero-height row.
        const auto rowHeight = std::min (free, std::max (layout.getHeight(), Layout::minimumRow));
        const juce::Rectangle<float> row (x0, y, Layout::width, rowHeight);
        // The mark's box is clipped to the row, so a row cut shorter than 20 units never draws its
        // mark below itself.
        const auto box = juce::Rectangle<float> (x0, y, Layout::mark, Layout::mark).getIntersection (row);

        switch (rule.state)
        {
            case Tolva::FileRule::met:
                Tolva::drawMark (g, box, Tolva::Mark::ok);
                break;
            case Tolva::FileRule::unmet:
                Tolva::drawMark (g, box, Tolva::Mark::warn);
                break;
            case Tolva::FileRule::info: // a small faint dot
                Tolva::drawMark (g, box.reduced (Layout::infoDotInset), {}, colours::faint, colours::faint);
                break;
        }

        // The text starts 1 unit below the row's top and loses that unit at the bottom, so it
        // stays inside the row.
        layout.draw (g, { x0 + Layout::mark + Layout::markGap, y + 1.0f, Layout::textWidth, rowHeight - 1.0f });

        // The gap is cut to what remains after the row, which keeps free from going below zero.
        const auto step = rowHeight + std::min (Layout::ruleGap, free - rowHeight);
        y += step;
        free -= step;
    }

    // The footer takes the space the rules left at the bottom of their area, up to 48 units; when
    // the rules fill the area, footerHeight is 0.
    const auto footerHeight = std::min (Layout::footerHeight, free);
    const auto bottom = y0 + Layout::rulesTop + Layout::rulesHeight;

    g.setColour (colours::faint);
    g.setFont (fonts::printed (12.88f, regular));
    // At most three lines, with a minimum horizontal scale of 1.0, so the text is never squeezed
    // narrower to fit.
    g.drawFittedText (footer (facts.has_value(), isApp), juce::Rectangle<float> (x0, bottom - footerHeight, Layout::width, footerHeight).toNearestInt(),
                      juce::Justification::bottomLeft, Layout::footerLines, 1.0f);
}

void TolvaEditor::showExportSettings (bool open)
{
    // A call while a panel exists closes it whatever open says, so the same call toggles the
    // panel.
    if (exportPanel != nullptr || ! open)
    {
        exportPanel.reset();
        return;
    }

    auto panel = std::make_unique<ExportPanel>();
    panel->isApp = isApp;

    // A part on screen: the rules are about the whole file.
    const auto s = shown();
    panel->reading = s.partShown ? s.whole.reading : s.now.reading;

    // Facts are set only in files mode and with a reading; otherwise facts stays empty and the
    // footer falls back to the plugin or app text.
    if (s.files && s.now.reading.kind != Tolva::Reading::none)
        panel->facts = s.partShown ? s.wholeFacts : s.facts;

    // Destroyed after the click that closed it has returned.
    panel->onDismiss = [safe = SafePointer<TolvaEditor> (this)] {
        // If the editor is gone by the time the posted call runs, the SafePointer is null and
        // nothing happens.
        juce::MessageManager::callAsync ([safe] {
            if (safe != nullptr)
                safe->exportPanel.reset();
        });
    };

    exportPanel = std::move (panel);
    addAndMakeVisible (*exportPanel);
    // The panel covers the whole editor, so a click outside the card also lands on it and closes
    // it.
    exportPanel->setBounds (getLocalBounds());
}
