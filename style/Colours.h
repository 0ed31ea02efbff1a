#pragma once

#include "toolkit/Colours.h"

namespace quarn::style
{

/** The brand's house palette, drawn with by the brand look and the level map.
    Fixed: it does not follow the light or dark theme, and it shares no storage with
    the toolkit's palette even where the values agree. */
namespace colours
{
    inline constexpr dacu::Argb window { 0xFF0F1012 };
    inline constexpr dacu::Argb panel { 0xFF222328 };
    inline constexpr dacu::Argb panelEdge { 0xFF2E3036 };
    inline constexpr dacu::Argb well { 0xFF1A1B1F };
    inline constexpr dacu::Argb track { 0xFF34363D };
    inline constexpr dacu::Argb text { 0xFFE8E8EC };
    inline constexpr dacu::Argb muted { 0xFF8A8C94 };
    inline constexpr dacu::Argb faint { 0xFF5C5E66 };
} // namespace colours

} // namespace quarn::style
