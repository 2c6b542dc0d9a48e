// Windows-1252 both ways: the Latin-1 half as it is, the marks of 0x80..0x9F,
// and "?" for what the code page cannot hold.
#include "core/Windows1252.h"

#include <gtest/gtest.h>

// This file's names, kept apart from those of the other test files.
namespace windows1252_test_file {

TEST(Windows1252Test, EncodesSingleBytesAndReplacesTheRestWithAQuestionMark) {
  bool replaced = false;
  EXPECT_EQ(EncodeWindows1252(u"Messgerät 3Ø4W", &replaced), QByteArray("Messger\xE4t 3\xD8" "4W"));
  EXPECT_FALSE(replaced);
  EXPECT_EQ(EncodeWindows1252(u"€ „x“ – ° µ", &replaced), QByteArray("\x80 \x84x\x93 \x96 \xB0 \xB5"));
  EXPECT_FALSE(replaced);
  // A character outside the page, also one beyond the basic plane, is one "?".
  EXPECT_EQ(EncodeWindows1252(u"a≠b\U0001F600c", &replaced), QByteArray("a?b?c"));
  EXPECT_TRUE(replaced);
  EXPECT_EQ(EncodeWindows1252(u"ok", &replaced), QByteArray("ok"));
  EXPECT_TRUE(replaced);  // the flag collects, it is never cleared
}

TEST(Windows1252Test, DecodesEveryUsedByteBackToItsCharacter) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  const QString text = DecodeWindows1252(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(text[0x80], QChar(0x20AC));
  EXPECT_EQ(text[0x81], QChar(0xFFFD));  // unused
  EXPECT_EQ(text[0xE4], QChar(u'ä'));
  QString used = text;
  used.remove(QChar(0xFFFD));
  EXPECT_EQ(DecodeWindows1252(EncodeWindows1252(used)), used);
}

}  // namespace windows1252_test_file
