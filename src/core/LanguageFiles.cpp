#include "core/LanguageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <initializer_list>

#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "core/Windows1252.h"
#include "platform/MessageBoxService.h"
#include "platform/VbRuntime.h"

namespace {

const QString kStandard = QStringLiteral("standard");

// The sections the program reads. FORMH2, FORMH3 and FORMH8 (the about box,
// the column order and the machine information) come after the first ones.
constexpr const char16_t* kKnownSections[] = {
    u"MAIN",    u"DEFAULT", u"VALUE NAMES", u"DIALOGUES", u"PRINT/EXPORT", u"FORMF1",  u"FORMF2",
    u"FORMF3",  u"FORMF4",  u"FORMF5",      u"FORMF6",    u"FORMF8",       u"FORMF9",  u"FORMF10",
    u"FORMH5",  u"FORMH6",  u"FORMH7",      u"FORMH9",    u"FORMH10",      u"FORMH11", u"FORMH12",
    u"FORMH13", u"FORMH14", u"FORMH15",     u"FORMH16",   u"FORMH17",      u"FORMH2",  u"FORMH3",
    u"FORMH8",
};

// The lines of a text; CR, CR LF and LF each end a line. A last line without
// an end counts; an end at the very end adds no empty line.
QStringList SplitLines(const QString& text) {
  QStringList lines;
  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines << line;
      line.clear();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

// The number in the first three characters of an entry line, read as a
// number (leading zeros and blanks allowed; reading stops at the first
// character that cannot continue it).
double EntryNumber(const QString& line) { return vb::Val(line.left(3)); }

// The size after "size=": a number with blanks before it, rounded half to
// even; nullopt when negative or too large for 16 bits.
std::optional<int> SectionSize(const QString& line) {
  const double x = vb::RoundHalfEven(vb::Val(line.mid(5)));
  if (!std::isfinite(x) || x < 0 || x > 32767) return std::nullopt;
  return static_cast<int>(x);
}

QString EntryText(const QString& line) {
  if (line.size() < 5) return QString();
  QString text = line.mid(4);
  text.replace(QStringLiteral("~~"), QStringLiteral("\r\n"));
  return text;
}

QString LanguagesFolder() { return St().ProjectFileInfo.AppPath + QStringLiteral("/LANGUAGES"); }

// A bare file name; a name with a folder in it counts as missing.
bool IsBareFileName(const QString& name) {
  return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." &&
         !name.contains(QStringLiteral(".."));
}

QString CurrentLanguageFile() {
  const clsProgSettings* ps = St().ProgramSettings.get();
  return ps ? ps->LanguageFile() : kStandard;
}

void SetLanguageFileSetting(const QString& file) {
  if (clsProgSettings* ps = St().ProgramSettings.get()) ps->setLanguageFile(file);
}

std::optional<QString> LookupEntry(QStringView section, int entry) {
  const auto& sections = St().LangSections;
  const auto it = sections.find(section.toString());
  if (it == sections.end() || entry < 1 || entry >= it->second.size()) return std::nullopt;
  return it->second[entry];
}

void ShowEnglishBox(const QString& text) {
  ShowMessageBox(text, MsgButtons::Ok, MsgIcon::None, St().ProgramInfo.AppTitle);
}

// The item of the language in use, -1 when none is listed for it.
int TickedLanguageItem() {
  const QString current = CurrentLanguageFile();
  const QStringList& files = St().LangFiles;
  for (int i = 0; i < files.size(); ++i)
    if (files[i] == current) return i;
  return -1;
}

}  // namespace

bool IsKnownLanguageSection(QStringView name) {
  for (const char16_t* known : kKnownSections)
    if (name == QStringView(known)) return true;
  return false;
}

LangParseResult ParseLanguageText(const QString& text) {
  LangParseResult result;
  const QStringList lines = SplitLines(text);
  qsizetype i = 0;
  while (i < lines.size()) {
    const QString& line = lines[i];
    const qsizetype close = line.indexOf(u']');
    if (!line.startsWith(u'[') || close < 0) {
      ++i;  // outside a section every other line is ignored
      continue;
    }
    const QString name = line.mid(1, close - 1);
    const int headerLine = static_cast<int>(i) + 1;
    ++i;
    if (i >= lines.size() || !lines[i].startsWith(QStringLiteral("size="))) {
      result.errorLine = i >= lines.size() ? headerLine : static_cast<int>(i) + 1;
      return result;
    }
    const std::optional<int> size = SectionSize(lines[i]);
    if (!size) {
      result.errorLine = static_cast<int>(i) + 1;
      return result;
    }
    ++i;
    QStringList entries;
    entries.reserve(*size + 1);
    entries << QString();
    while (entries.size() <= *size) {
      if (i >= lines.size()) {
        result.errorLine = static_cast<int>(lines.size());  // the file ends inside the section
        return result;
      }
      const QString& entryLine = lines[i];
      if (EntryNumber(entryLine) == static_cast<double>(entries.size())) {
        entries << EntryText(entryLine);
      } else if (!entryLine.startsWith(u';')) {
        result.errorLine = static_cast<int>(i) + 1;
        return result;
      }
      ++i;
    }
    if (IsKnownLanguageSection(name)) result.sections[name] = entries;
  }
  result.ok = true;
  return result;
}

LangParseResult ParseLanguageBytes(const QByteArray& bytes) { return ParseLanguageText(DecodeWindows1252(bytes)); }

bool LanguageFileInUse() { return CurrentLanguageFile() != kStandard; }

std::optional<QString> LangSectionEntry(QStringView section, int entry) {
  if (!LanguageFileInUse()) return std::nullopt;
  return LookupEntry(section, entry);
}

void ScanLanguageFiles() {
  auto& s = St();
  s.LangFiles = QStringList{kStandard};
  s.LangCaptions = QStringList{QStringLiteral("Deutsch")};
  const QDir dir(LanguagesFolder());
  if (dir.exists()) {
    const QStringList names = dir.entryList(QStringList{QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
      QFile f(dir.filePath(name));
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QStringList first = SplitLines(DecodeWindows1252(f.read(64 * 1024)));
      if (first.isEmpty() || !first[0].startsWith(QStringLiteral("lang="))) continue;
      const QString caption = first[0].mid(5);
      s.LangFiles << name;
      s.LangCaptions << caption;
      Ui().AddLanguageMenuItem(static_cast<int>(s.LangFiles.size()) - 1, caption, name);
    }
  }
  s.LangCount = static_cast<int16_t>(s.LangFiles.size() - 1);
}

void LoadLanguageFile() {
  auto& s = St();
  const QString file = CurrentLanguageFile();
  LangParseResult result;
  if (IsBareFileName(file)) {
    QFile f(LanguagesFolder() + u'/' + file);
    if (f.open(QIODevice::ReadOnly)) {
      // Read one byte past the limit, so that a file growing while it is
      // read, or a device without a size, is refused all the same.
      const QByteArray bytes = f.read(kLanguageFileMaxBytes + 1);
      if (f.error() == QFileDevice::NoError && bytes.size() <= kLanguageFileMaxBytes)
        result = ParseLanguageBytes(bytes);
    }
  }
  // Sections read completely stay, though nothing uses them after a failure.
  for (auto& [name, entries] : result.sections) s.LangSections[name] = entries;
  if (result.ok) return;
  ShowEnglishBox(QStringLiteral("Unable to load the language file!\rLoading standard language!"));
  SetLanguageFileSetting(kStandard);
  SetDefaultTexts();
  Ui().TickLanguageMenuItem(0);
}

// The entries of the given sections only.
static LangEntryLookup SectionsLookup(std::initializer_list<const char16_t*> names) {
  QStringList allowed;
  for (const char16_t* n : names) allowed << QString::fromUtf16(n);
  return [allowed](QStringView section, int entry) -> std::optional<QString> {
    if (!allowed.contains(section.toString())) return std::nullopt;
    return LookupEntry(section, entry);
  };
}

// The interface language for Qt's own dialogs and for the date forms.
static void UseInterfaceLanguage(const QString& code) {
  St().InterfaceLanguage = code;
  Ui().UseQtLanguage(code);
}

void ApplyMainTexts() {
  if (!LanguageFileInUse()) return;
  ApplyLanguageTexts(SectionsLookup({u"MAIN"}));
  Ui().ApplyMenuCaptions();
}

void ApplyGlobalTexts() {
  if (!LanguageFileInUse()) return;
  ApplyLanguageTexts(SectionsLookup({u"VALUE NAMES", u"DEFAULT", u"FORMF1", u"FORMF2", u"FORMF3", u"FORMF6",
                                     u"FORMF10", u"FORMH10", u"PRINT/EXPORT"}));
}

void ApplyDialogTexts() {
  if (!LanguageFileInUse()) return;
  // The last step reads every section, so that a text built from entries of
  // several sections, and every copy, is complete.
  ApplyLanguageTexts(&LookupEntry);
  const QString file = CurrentLanguageFile();
  const qsizetype listed = St().LangFiles.indexOf(file);
  const QString caption = listed >= 0 && listed < St().LangCaptions.size() ? St().LangCaptions[listed] : QString();
  UseInterfaceLanguage(QtLanguageFor(caption, file));
}

void InitLanguage() {
  auto& s = St();
  s.LangSections.clear();
  SetDefaultTexts();
  // The menus were made before the table was filled: their German captions.
  Ui().ApplyMenuCaptions();
  ScanLanguageFiles();
  const QString file = CurrentLanguageFile();
  if (file != kStandard && (!IsBareFileName(file) || !QFileInfo(LanguagesFolder() + u'/' + file).isFile())) {
    ShowEnglishBox(QStringLiteral("Couldn't find the saved language file.\rLoading standard language!"));
    SetLanguageFileSetting(kStandard);
  }
  Ui().TickLanguageMenuItem(TickedLanguageItem());
  if (!LanguageFileInUse()) {
    UseInterfaceLanguage(QStringLiteral("de"));
    return;
  }
  LoadLanguageFile();
  ApplyMainTexts();
  ApplyGlobalTexts();
  ApplyDialogTexts();
  if (!LanguageFileInUse()) UseInterfaceLanguage(QStringLiteral("de"));
}

void TranslateForm(QStringView form) {
  if (!LanguageFileInUse()) return;
  ApplyLateLanguageTexts(form, &LookupEntry);
}

QString CommonWordOr(int entry, const QString& designCaption) {
  const QString word = LT(u"CommonWords", entry);
  return word.isEmpty() ? designCaption : word;
}

QString QtLanguageFor(const QString& caption, const QString& fileName) {
  if (fileName == kStandard) return QStringLiteral("de");
  struct Name {
    const char16_t* word;
    const char* code;
  };
  // Names of languages in their own tongue and in English, as a language
  // file may call itself; the first match in the caption, else in the name.
  static constexpr Name kNames[] = {
      {u"deutsch", "de"},    {u"german", "de"},      {u"english", "en"},    {u"englisch", "en"},
      {u"français", "fr"},   {u"francais", "fr"},    {u"french", "fr"},     {u"español", "es"},
      {u"espanol", "es"},    {u"spanish", "es"},     {u"italiano", "it"},   {u"italian", "it"},
      {u"polski", "pl"},     {u"polish", "pl"},      {u"čeština", "cs"},    {u"cesky", "cs"},
      {u"czech", "cs"},      {u"nederlands", "nl"},  {u"dutch", "nl"},      {u"magyar", "hu"},
      {u"hungarian", "hu"},  {u"português", "pt_BR"}, {u"portuguese", "pt_BR"}, {u"русский", "ru"},
      {u"russian", "ru"},    {u"svenska", "sv"},     {u"swedish", "sv"},    {u"dansk", "da"},
      {u"danish", "da"},     {u"suomi", "fi"},       {u"finnish", "fi"},    {u"türkçe", "tr"},
      {u"turkish", "tr"},    {u"slovenčina", "sk"},  {u"slovak", "sk"},     {u"slovenščina", "sl"},
      {u"slovenian", "sl"},  {u"українська", "uk"},  {u"ukrainian", "uk"},  {u"български", "bg"},
      {u"bulgarian", "bg"},  {u"中文", "zh_CN"},     {u"chinese", "zh_CN"}, {u"日本語", "ja"},
      {u"japanese", "ja"},   {u"한국어", "ko"},      {u"korean", "ko"},
  };
  for (const QString& text : {caption, QFileInfo(fileName).completeBaseName()}) {
    const QString lower = text.toLower();
    for (const Name& n : kNames)
      if (lower.contains(QStringView(n.word))) {
        const QString code = QString::fromLatin1(n.code);
        return code == u"en" ? QString() : code;
      }
  }
  return QString();
}
