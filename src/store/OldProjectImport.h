#pragma once
// Import of a project of the predecessor program (a ".QOR" file of chunks)
// into the program's variables and the open, new project file (ProjectPath).
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/VbRuntime.h"

// Reads source: settings into the shared program state, the sets into the
// value tables of ProjectPath. A failure is reported with its own message and
// sets OperationFailed.
//
// The file is read a piece at a time as the import goes, the sets as they are
// stored, so that neither the file nor its records are held whole; the window
// has its turns throughout.
//
// Nothing in the file is trusted: a chunk whose length is negative or reaches
// past the end of the file, a text over 32767 characters, more set records or
// edit marks than the bytes left, more edit marks than sets, a value that is
// no finite number or does not fit its destination, a value derived from the
// sets that the project cannot hold (a speed that is no finite number, say),
// or a chunk budget that outlasts the file ends the import with "Ungültiges
// Dateiformat:" CR source, also when sets were stored before it was found:
// their unit of work is rolled back. A database failure on the way is
// reported by the store and ends the import as well. In both cases the
// caller removes the half-built project file.
void ImportOldProject(const QString& source);

// The transformer ratio x as the fraction numerator / denominator. The
// decimal fraction of x is taken as a number of tenths, hundredths, ...;
// when that needs more digits than a 32-bit number holds, x is rounded to
// fewer decimals first (written back). 2.5 gives 5 / 2, 1/3 gives
// 333333333 / 1000000000. A value that is no finite number gives x / 1.
void RatioToFraction(double& x, double& numerator, double& denominator);

// The date stamps of the older files: weekday, date and time separated by
// commas ("Montag, 12.03.2001, 14:22:05"); the weekday may be missing.
// Position (from 1) of the comma that ends the date part: the second comma
// when there are two or more, else the only one, else 0.
int FindStampComma(const QString& stamp);
// The date part (without a weekday) and the time part, trimmed.
QString DatePartOfStamp(const QString& stamp);
QString TimePartOfStamp(const QString& stamp);
// The date and time of a stamp; a stamp without a comma is read as one date
// and time text. 0 (not set) when the date cannot be read.
vb::Date StampToDate(const QString& stamp);

// A date, a time, or a date and a time written by regional rules: day, month
// and year as numbers separated by ".", "/" or "-" (or with the month's
// name), in the order of the system's short date form, where a dotted date is
// always day first and a four-digit first number is the year; a time as
// hours, minutes and optional seconds with ":" and an optional AM/PM. A time
// alone gives the time of day on day 0. *ok is false, and the result 0, when
// the text is empty or cannot be read.
vb::Date RegionalTextToDate(const QString& text, bool* ok = nullptr);

// The seconds of a duration written as hours, minutes and seconds
// ("h:mm:ss", up to six digits of hours, a decimal fraction of the seconds
// after "," or "."), as the measurement's duration is written; nothing for
// any other text.
std::optional<double> DurationTextSeconds(const QString& text);
