#pragma once
// The print selection shared by the print page and the simulation print
// dialog: the set range of the printed value tables and the print button's
// tool tip.
#include <QString>
#include <cstdint>

// Brings StartAtSet..StopAtSet into the project: with PrintSetsOpt 0 the
// whole project 1..SetCount; otherwise a start beyond the sets becomes 1, a
// stop beyond them SetCount, both at least 1, and a reversed range is
// swapped. PrintSetsOpt itself stays.
void NormalisePrintRange();

// The set number a user typed: the integer part of the leading number (text
// that is no number reads as 0), limited to 1..setCount; a number beyond the
// 32-bit range is limited before it is converted.
int32_t TypedSetNumber(const QString& text, int32_t setCount);

// A typed set number for the first (index 0) or the last (index 1) set of
// the range: the set range takes it, a reversed range is swapped,
// PrintSetsOpt := 1 and the project is marked modified.
void ApplyTypedSet(int index, const QString& text);

// "Alle Datensätze": 1..SetCount, PrintSetsOpt := 0, project modified.
void SelectAllPrintSets();

// "Drucken auf #" with the current printer's name, or "Kein
// Standarddrucker vorhanden" without a printer.
QString PrintButtonToolTip();
