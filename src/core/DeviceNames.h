/*
 * Gives each instrument and wiring pair one shared UTF-16 constant, so that storing and comparing
 * can use identical characters; editing a literal would stop names already stored in projects from
 * matching.
 */
#pragma once
// The 19 instrument+wiring names, exactly as they are stored in a project and
// compared ("Ø" is U+00D8; the voltage-only ISKRA name ends in one blank).

inline constexpr char16_t DevNameWT130_1P2W[] = u"YOKOGAWA WT130 1Ø2W";
inline constexpr char16_t DevNameWT130_3P3W[] = u"YOKOGAWA WT130 3Ø3W";
inline constexpr char16_t DevNameWT130_3P4W[] = u"YOKOGAWA WT130 3Ø4W";
inline constexpr char16_t DevName2535_1P2W[] = u"YOKOGAWA 2535 1Ø2W";
inline constexpr char16_t DevName2535_3P3W[] = u"YOKOGAWA 2535 3Ø3W";
inline constexpr char16_t DevName2535_3P4W[] = u"YOKOGAWA 2535 3Ø4W";
inline constexpr char16_t DevNameNanovip_1P2W[] = u"NANOVIP-PLUS 1Ø2W";
inline constexpr char16_t DevNameNanovip_3P3W[] = u"NANOVIP-PLUS 3Ø3W";
inline constexpr char16_t DevNameIskra_1b[] = u"ISKRA MI71XX 1Ø2W (1b)";
inline constexpr char16_t DevNameIskra_3u[] = u"ISKRA MI71XX 3Ø3W (3u)";
// This whole text also begins both "(4u) Rec" names below, as "(1b)" begins "(1b) Rec", so names
// must be compared in full: a starts-with test for this one would accept three.
inline constexpr char16_t DevNameIskra_4u[] = u"ISKRA MI71XX 3Ø4W (4u)";
inline constexpr char16_t DevNameIskra_3b[] = u"ISKRA MI71XX 3Ø3W (3b)";
inline constexpr char16_t DevNameIskra_4b[] = u"ISKRA MI71XX 3Ø4W (4b)";
inline constexpr char16_t DevNameIskra_4uRecLN[] = u"ISKRA MI71XX 3Ø4W (4u) Rec L-N";
inline constexpr char16_t DevNameIskra_4uRecLL[] = u"ISKRA MI71XX 3Ø4W (4u) Rec L-L";
inline constexpr char16_t DevNameIskra_1bRec[] = u"ISKRA MI71XX 1Ø2W (1b) Rec";
// Trimming a name before comparing it would drop the final blank and lose this match.
inline constexpr char16_t DevNameIskra_VoltageOnly[] = u"ISKRA MI71XX 3Ø4W U ";
inline constexpr char16_t DevNameNorma_1P2W[] = u"NORMA D4355 1Ø2W";
inline constexpr char16_t DevNameNorma_3P4W[] = u"NORMA D4355 3Ø4W";
