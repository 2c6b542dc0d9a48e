#pragma once
// The text table: every language-dependent text of the program, in groups.
//
// Key convention (how to address an entry):
// - List groups (ExtremeHeadings, MeanHeadings, EnergyHeadings,
//   CycleEnergyHeadings, CostHeadings, TariffLabels, UtilisationHeadings,
//   TorqueHeadings, WiringLabels, MachineParamLabels, ConnectionNames,
//   QualityLabels, TypePlateLabels, MethodNames, ReportKinds, PhaseHeadings,
//   AsmErrorMessages, MotorDbMessages, SearchPrompts, ConversionMessages)
//   use the zero-based index: LT(u"QualityLabels", 2) == "mittel".
// - All other groups use the number of the language-file entry that feeds
//   the text, with the suffix "b" for a second text fed by the same entry:
//   LT(u"DeviceMessages", 20), LT(u"DeviceMessages", u"19b").
//   FileFilters uses 1..4. TransformerTexts keeps 36 and 37 for the two
//   transformer modes: LT(u"TransformerTexts", 36 + mode).
// - HelpDocumentPath is a single text, stored under key 0:
//   LT(u"HelpDocumentPath", 0) == "/LANGUAGES/Documentation_deu.pdf"
//   (relative to the program folder; "/" as the path separator).
// - MenuCaptions holds the main window's menu captions under the MAIN entry
//   number (2..30); kMenuCaptions gives the menu object name of each.
//
// The built-in German texts and the language-file source of every entry are
// the rows of DefaultTextRows(). SetDefaultTexts() fills the table from them;
// ApplyLanguageTexts() replaces entries from a loaded language file by the
// same rows.
#include <QString>
#include <QStringView>
#include <functional>
#include <map>
#include <optional>
#include <span>

class LangTextTable {
 public:
  QString get(QStringView group, int key) const;
  QString get(QStringView group, QStringView key) const;
  void set(const QString& group, const QString& key, const QString& text);
  void set(const QString& group, int key, const QString& text);
  bool has(QStringView group, QStringView key) const;
  bool has(QStringView group, int key) const;
  void clear() { groups_.clear(); }

  // group -> key -> text
  const std::map<QString, std::map<QString, QString>>& groups() const { return groups_; }

 private:
  std::map<QString, std::map<QString, QString>> groups_;
};

// How a language file replaces an entry.
enum class LangRule {
  Plain,            // section(entry) as it is
  StripAmp,         // section(entry) with every "&" removed
  StripAmpDot,      // section(entry) with every "&" and every "." removed
  AppendColon,      // section(entry) + ":"
  AppendColonSpace, // section(entry) + ": "
  Built,            // joined from the pieces of the row
  Copy,             // copy of another entry (copyGroup/copyKey)
  Never,            // keeps its German text in every language
};

// One piece of a built text.
enum class LangPieceKind { Text, Entry, Ref };
struct LangPiece {
  LangPieceKind kind;
  const char16_t* text;  // Text: the literal; Entry: the section; Ref: the group
  int entry;             // Entry: the entry number
  const char16_t* key;   // Ref: the key of the referenced entry
};

struct DefaultTextRow {
  const char16_t* group;
  const char16_t* key;
  const char16_t* german;     // German default; nullptr for copies
  LangRule rule;
  const char16_t* section;    // language-file section (single-entry rules)
  int entry;                  // language-file entry number (single-entry rules)
  std::span<const LangPiece> pieces;  // Built
  const char16_t* copyGroup;  // Copy
  const char16_t* copyKey;    // Copy
  const char16_t* lateForm;   // replaced only when this window loads; else nullptr
};

// All rows, in filling order (every copy after its source).
std::span<const DefaultTextRow> DefaultTextRows();

// One menu of the main window: its MAIN entry, object name and German caption.
struct MenuCaptionRow {
  int mainEntry;
  const char* menuName;
  const char16_t* german;
};
std::span<const MenuCaptionRow> MenuCaptionRows();

// Fills the table with the built-in German texts (clears it first).
void SetDefaultTexts();

// Reads entry n of a section of the loaded language file; nullopt when the
// section is missing or shorter than n.
using LangEntryLookup = std::function<std::optional<QString>(QStringView section, int entry)>;

// Replaces the entries that a language file sets at start-up. An entry whose
// pieces are not all present keeps its text. Copies are taken again after
// their sources have been replaced.
void ApplyLanguageTexts(const LangEntryLookup& lookup);

// Replaces the entries that are taken from the language file only when the
// given window loads ("FormF8", "FormF10", "FormH5").
void ApplyLateLanguageTexts(QStringView form, const LangEntryLookup& lookup);

// Shorthand for St().LangText.get(group, key).
QString LT(QStringView group, int key);
QString LT(QStringView group, QStringView key);
