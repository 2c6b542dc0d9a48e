// The shipped English language file: it reads without a fault, holds every
// section the program reads, and gives a text for every entry that the text
// table takes from a language file.
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "support/LanguageRig.h"

// This file's names, kept apart from those of the other test files.
namespace english_file_test_file {

namespace {

// The sections of a language file and the highest entry the program reads
// from each; the about box, column order and machine information dialogs
// (FORMH2, FORMH3, FORMH8) have no fixed count, their rows are checked below.
struct SectionSize {
  const char16_t* name;
  int highest;
};
constexpr SectionSize kSectionSizes[] = {
    {u"MAIN", 30},    {u"DEFAULT", 25}, {u"VALUE NAMES", 29}, {u"DIALOGUES", 76}, {u"PRINT/EXPORT", 28},
    {u"FORMF1", 15},  {u"FORMF2", 14},  {u"FORMF3", 60},      {u"FORMF4", 14},    {u"FORMF5", 10},
    {u"FORMF6", 41},  {u"FORMF8", 9},   {u"FORMF9", 8},       {u"FORMF10", 43},   {u"FORMH5", 18},
    {u"FORMH6", 1},   {u"FORMH7", 1},   {u"FORMH9", 4},       {u"FORMH10", 7},    {u"FORMH11", 3},
    {u"FORMH12", 9},  {u"FORMH13", 4},  {u"FORMH14", 3},      {u"FORMH15", 1},    {u"FORMH16", 8},
    {u"FORMH17", 1},  {u"FORMH2", 1},   {u"FORMH3", 1},       {u"FORMH8", 1},
};

class EnglishFile : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = langrig::EnglishFileBytes();
    ASSERT_FALSE(bytes_.isEmpty()) << "data/LANGUAGES/English.lng is missing or empty";
    parsed_ = ParseLanguageBytes(bytes_);
  }
  // Entry n of a section, nullopt when the file has no such entry.
  std::optional<QString> entry(const QString& section, int n) const {
    const auto it = parsed_.sections.find(section);
    if (it == parsed_.sections.end() || n < 1 || n >= it->second.size()) return std::nullopt;
    return it->second[n];
  }

  QByteArray bytes_;
  LangParseResult parsed_;
};

TEST_F(EnglishFile, ReadsWithoutFaultAndIsListedAsEnglish) {
  EXPECT_TRUE(parsed_.ok) << "first fault in line " << parsed_.errorLine;
  EXPECT_TRUE(bytes_.startsWith("lang=English\r\n"));
}

TEST_F(EnglishFile, KeepsWindowsLineEndsAndPlainCharacters) {
  // A checkout that turned CR LF into LF, or an editor that wrote UTF-8,
  // shows here; the reader itself would accept both without a word.
  for (qsizetype i = 0; i < bytes_.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes_[i]);
    if (c == '\n') {
      ASSERT_TRUE(i > 0 && bytes_[i - 1] == '\r') << "LF without CR at byte " << i;
    }
    if (c == '\r') {
      ASSERT_TRUE(i + 1 < bytes_.size() && bytes_[i + 1] == '\n') << "CR without LF at byte " << i;
    }
    ASSERT_LT(c, 0x80) << "character beyond ASCII at byte " << i;
  }
}

TEST_F(EnglishFile, HasEverySectionTheProgramReadsWithItsEntries) {
  QSet<QString> listed;
  for (const SectionSize& s : kSectionSizes) {
    const QString name = QString::fromUtf16(s.name);
    listed.insert(name);
    ASSERT_TRUE(IsKnownLanguageSection(name)) << name.toStdString();
    const auto it = parsed_.sections.find(name);
    ASSERT_NE(it, parsed_.sections.end()) << "section missing: " << name.toStdString();
    EXPECT_GE(it->second.size() - 1, s.highest) << "section too short: " << name.toStdString();
    // Every entry up to the highest read one carries a text.
    for (int n = 1; n <= s.highest && n < it->second.size(); ++n)
      EXPECT_FALSE(it->second[n].trimmed().isEmpty()) << name.toStdString() << "(" << n << ") is empty";
  }
  // The file holds no section the program would drop.
  for (const auto& [name, entries] : parsed_.sections)
    EXPECT_TRUE(listed.contains(name)) << "section not in the table above: " << name.toStdString();
}

TEST_F(EnglishFile, GivesATextForEveryEntryOfTheTextTable) {
  for (const DefaultTextRow& row : DefaultTextRows()) {
    const std::string id = QString::fromUtf16(row.group).toStdString() + "(" +
                           QString::fromUtf16(row.key).toStdString() + ")";
    if (row.rule == LangRule::Never || row.rule == LangRule::Copy) continue;
    if (row.rule == LangRule::Built) {
      for (const LangPiece& p : row.pieces) {
        if (p.kind != LangPieceKind::Entry) continue;
        const QString section = QString::fromUtf16(p.text);
        const auto text = entry(section, p.entry);
        ASSERT_TRUE(text.has_value()) << id << ": " << section.toStdString() << "(" << p.entry << ") missing";
        EXPECT_FALSE(text->trimmed().isEmpty()) << id << ": " << section.toStdString() << "(" << p.entry << ")";
      }
      continue;
    }
    const QString section = QString::fromUtf16(row.section);
    const auto text = entry(section, row.entry);
    ASSERT_TRUE(text.has_value()) << id << ": " << section.toStdString() << "(" << row.entry << ") missing";
    EXPECT_FALSE(text->trimmed().isEmpty()) << id << ": " << section.toStdString() << "(" << row.entry << ")";
    // The rule appends the colon; a colon in the file would show twice.
    if (row.rule == LangRule::AppendColon || row.rule == LangRule::AppendColonSpace) {
      EXPECT_FALSE(text->trimmed().endsWith(u':')) << id << ": " << text->toStdString();
    }
  }
}

TEST_F(EnglishFile, IsCopiedBesideTheProgram) {
  QFile copy(QStringLiteral(KORVELTA_BINARY_DIR "/LANGUAGES/English.lng"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << "the build did not copy the language file";
  EXPECT_EQ(copy.readAll(), bytes_);
}

}  // namespace

}  // namespace english_file_test_file
