// The ";"-separated lines of user objects, log records and element sets.
#include "catalog/text_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/object_record_codec.h"
#include "catalog/observer_log.h"
#include "catalog/selection_list.h"
#include "records/preferences.h"

namespace {

// Counts separators plus one, so an empty line has one field. Quotes are not heeded: a quoted text
// with ";" inside would count as two.
size_t FieldCount(const std::string& line) {
  size_t n = 1;
  for (char c : line)
    if (c == ';') ++n;
  return n;
}

class TextLines : public ::testing::Test {
 protected:
  void SetUp() override {
    // Preferences outlives each test, and the display format test below leaves both formats at 3,
    // so every test starts again from 1.
    Preferences.RaFormat = 1;
    Preferences.DecFormat = 1;
  }
};

TEST_F(TextLines, AndromedaLineReadsEveryField) {
  const char line[] = "M;31;Andromeda;GALXY;Sb;00:42:44;+41:16:09;3.4;178;63;35";
  ObjectRecord r{};
  // The line has no break, so its terminating NUL is counted as the last separator: hence the
  // length plus one.
  ASSERT_EQ(ParseUserObjectLine(line, &r), static_cast<int>(std::strlen(line)) + 1);
  EXPECT_EQ(r.Catalog, 40u);
  EXPECT_EQ(r.Number, 31);
  EXPECT_STREQ(r.Name, "Andromeda");
  EXPECT_EQ(r.Type, 16);
  EXPECT_EQ(r.ClassCode, 252);
  EXPECT_EQ(r.Constellation, 0);
  // 42 minutes and 44 seconds make 0.712222 hours. The tolerance is well below one second, which
  // is about 0.00028.
  EXPECT_NEAR(r.Ra, 0.0 + 42 / 60.0 + 44 / 3600.0, 1e-5);
  EXPECT_NEAR(r.Dec, 41.0 + 16 / 60.0 + 9 / 3600.0, 1e-5);
  EXPECT_FLOAT_EQ(r.Magnitude, 3.4f);
  EXPECT_FLOAT_EQ(r.Size1, 178.0f);
  EXPECT_FLOAT_EQ(r.Size2, 63.0f);
  EXPECT_EQ(r.PositionAngle, 35);
}

TEST_F(TextLines, UnknownCodesAndOverlongFields) {
  // Unknown type and class texts give code 0 and the line is still accepted. The long name is cut
  // to 18 characters without shifting the fields after it, and the CR LF does not disturb the last
  // number.
  const struct {
    const char* line;
    uint32_t catalog;
    int type, classCode, angle;
    const char* name;
  } cases[] = {
      {"Westr;1;x;GALXY;Sb;1;2;3;4;5;6", 63, 16, 252, 6, "x"},                 // code 67 is not read back
      {"M;1;x;NOPE;Zz;1;2;3;4;5;300", 40, 0, 0, 120, "x"},                     // the axis at 300 is at 120
      {"M;1;ABCDEFGHIJKLMNOPQRSTUVWXYZ;GALXY;Sb;1;2;3;4;5;6\r\n", 40, 16, 252, 6, "ABCDEFGHIJKLMNOPQR"},
  };
  for (const auto& c : cases) {
    ObjectRecord r{};
    ASSERT_GT(ParseUserObjectLine(c.line, &r), 0) << c.line;
    EXPECT_EQ(r.Catalog, c.catalog) << c.line;
    EXPECT_EQ(r.Type, c.type) << c.line;
    EXPECT_EQ(r.ClassCode, c.classCode) << c.line;
    EXPECT_EQ(r.PositionAngle, c.angle) << c.line;
    EXPECT_STREQ(r.Name, c.name) << c.line;
  }
}

// The constellations, the bodies and the bright stars share the blank
// prefix: the line's type tells which catalogue it is.
TEST_F(TextLines, TheBlankPrefixIsReadByTheLinesType) {
  // The choice is not one type to one catalogue: 1STAR and VSTAR both lead to 54.
  const struct {
    const char* line;
    uint32_t catalog;
  } cases[] = {
      {"      ;5;Jupiter;PLANET; ;17:09:24;-22:12:49;-2.0;0;0;0", 45},
      {"      ;18;Aldebaran;1STAR;15;04:35:55;+16:30:33;0.9;0;0;0", 54},
      {"      ;192;Mira;VSTAR; ;02:19:21;-02:58:40;6.5;0;0;0", 54},
      {"      ;0;Andromedae;CONST; ;00:33:50;+39:15:00;0.1;0;0;0", 13},
      {"      ;3;Odd;GALXY;Sb;1;2;3;4;5;6", 13},  // any other type: the first of the three
  };
  for (const auto& c : cases) {
    ObjectRecord r{};
    ASSERT_GT(ParseUserObjectLine(c.line, &r), 0) << c.line;
    EXPECT_EQ(r.Catalog, c.catalog) << c.line;
  }
}

TEST_F(TextLines, ShortLinesFailAndLeaveTheRestOfTheTextAlone) {
  // The fourth line has nine separators, one too few. The last would reach eleven fields if its
  // line break passed for a separator, so it shows that a break ends the record instead.
  for (const char* line : {"", "M", "M;31", "M;31;a;b;c;1;2;3;4;5", "M;31;a;b;c;1;2;3;4\n5;6"}) {
    ObjectRecord r{};
    EXPECT_EQ(ParseUserObjectLine(line, &r), -1) << line;
  }
  // Ten separators are enough: the eleventh field may be empty.
  ObjectRecord r{};
  // Twenty characters and the end make 21. The empty eighth field reads as magnitude 0.
  EXPECT_EQ(ParseUserObjectLine("M;31;a;b;c;1;2;;4;5;", &r), 21);
  EXPECT_FLOAT_EQ(r.Magnitude, 0.0f);
  // A line ends at its break; the next line is not read.
  const char two[] = "M;31;a;GALXY;Sb;1;2;3;4;5;6\nM;32;b;GALXY;Sb;1;2;3;4;5;7";
  // The count includes the break, so adding it to the start of the text gives the start of the
  // next line.
  const int used = ParseUserObjectLine(two, &r);
  EXPECT_EQ(two[used], 'M');
  EXPECT_EQ(r.PositionAngle, 6);
}

TEST_F(TextLines, FieldReadersCountTheSeparator) {
  char dest[8];
  EXPECT_EQ(ReadField("abc;def", dest, 7), 4);
  EXPECT_STREQ(dest, "abc");
  // The limit cuts what is stored, not what is consumed: three characters are kept, yet all ten
  // and the end are counted.
  EXPECT_EQ(ReadField("abcdefghij", dest, 3), 11);  // the end counts as a separator
  EXPECT_STREQ(dest, "abc");
  // Here the limit includes the terminator, so 4 keeps three characters, where ReadField keeps
  // three for a limit of 3.
  EXPECT_EQ(ReadTextField("abcdefghij;", dest, 4), 11);
  EXPECT_STREQ(dest, "abc");
  int32_t i = 0;
  // The CR ends the number and is counted like a separator: three characters and one more.
  EXPECT_EQ(ReadIntField("-12\r", &i), 4);
  EXPECT_EQ(i, -12);
  double d = 0;
  EXPECT_EQ(ReadFloatField(";", &d), 1);
  EXPECT_EQ(d, 0.0);
}

TEST_F(TextLines, WrittenFieldsNeverSplitTheirLine) {
  std::string line;
  // An empty text is written as a blank. That also leaves the line non-empty, which is how the
  // next field comes to be preceded by a separator.
  AppendTextField(line, "");
  // The ";" becomes a comma, and CR and LF become one blank each, hence the two blanks before c.
  AppendTextField(line, "a;b\r\nc");
  AppendIntField(line, -3);
  AppendLongField(line, 70000);
  AppendFloatField(line, 8.4, 1);
  EXPECT_EQ(line, " ;a,b  c;-3;70000;8.4");
  AppendTextLine(line, "");
  EXPECT_EQ(line.back(), '\n');
}

// mag10 is in tenths, so 84 stands for 8.4. The angle and class code are narrowed to eight bits,
// so values above 255 would wrap.
SelectionEntry Entry(const char* name, int catalog, int number, int type, int classCode, float ra, float dec,
                     int mag10, int s1, int s2, int pa) {
  SelectionEntry e{};
  e.SetName(name);
  e.SetCatalogCode(static_cast<int16_t>(catalog));
  e.SetObjectNumber(number);
  e.SetTypeIndex(static_cast<int16_t>(type));
  e.SetExtraAndClass(static_cast<uint8_t>(pa), static_cast<uint8_t>(classCode));
  e.SetPosition(ra, dec);
  e.SetMagnitude10(mag10);
  e.SetSizes(static_cast<int16_t>(s1), static_cast<int16_t>(s2));
  return e;
}

TEST_F(TextLines, ObjectLineWritesWhatTheParserReadsBack) {
  // 0.712222 hours is 2563.999 seconds, so the expected 00:42:44 needs rounding; cutting off the
  // fraction would give 43.
  const SelectionEntry e = Entry("M31;x", 40, 31, 16, 252, 0.712222f, 41.269167f, 84, 178, 63, 35);
  std::string line;
  ASSERT_EQ(FormatObjectLine(line, e), 1);
  EXPECT_EQ(line, "M;31;M31,x;GALXY;Sb;00:42:44;+41:16:09;8.4;178;63;35\n");
  ObjectRecord r{};
  // The written line break takes the place of the last separator, so the count equals the line's
  // size, with no extra one for the end.
  ASSERT_EQ(ParseUserObjectLine(line.c_str(), &r), static_cast<int>(line.size()));
  EXPECT_EQ(r.Catalog, 40u);
  EXPECT_EQ(r.Number, 31);
  EXPECT_EQ(r.Type, 16);
  EXPECT_EQ(r.ClassCode, 252);
  EXPECT_FLOAT_EQ(r.Magnitude, 8.4f);
  EXPECT_EQ(r.PositionAngle, 35);
}

// The memo's place does not follow the display's formats: every RA and Dec
// format writes the same line, and lines appended to a text begin without
// a separator.
TEST_F(TextLines, ObjectLinesAreTheSameInEveryDisplayFormat) {
  const SelectionEntry north = Entry("M31", 40, 31, 16, 252, 0.712222f, 41.269167f, 34, 178, 63, 35);
  // A negative declination and class code 0 cover the minus sign and the blank class field.
  const SelectionEntry south = Entry("Omega Cen", 9, 80, 2, 0, 13.446944f, -47.479444f, 37, 36, 36, 0);
  for (int format = 0; format <= 3; ++format) {
    Preferences.RaFormat = Preferences.DecFormat = format;
    std::string text;
    ASSERT_EQ(FormatObjectLine(text, north), 1);
    ASSERT_EQ(FormatObjectLine(text, south), 1);
    EXPECT_EQ(text,
              "M;31;M31;GALXY;Sb;00:42:44;+41:16:09;3.4;178;63;35\n"
              "C;80;Omega Cen;GLOCL; ;13:26:49;-47:28:46;3.7;36;36;0\n")
        << format;
  }
}

TEST_F(TextLines, LogLineHasSeventeenFields) {
  ObsLogRecord rec{};
  rec.Year = 2007;
  rec.Month = 3;
  rec.Day = 5;
  rec.Hour = 21;
  rec.Minute = 7;
  std::snprintf(rec.Name, sizeof rec.Name, "M31");
  rec.Ra = 0.712222f;
  rec.Dec = 41.269167f;
  rec.Type = 16;
  rec.Magnitude = 3;
  rec.MoonPercent = 45;
  rec.SunAltitude = -18;
  rec.VisualLimit10 = 62;
  rec.Transparency = 1;
  rec.Seeing = 2;
  // Filling the whole array leaves no NUL, so the formatter has to stop at the field's size.
  std::memset(rec.Comments, 'c', sizeof rec.Comments);  // unterminated: kept within its field
  std::string line;
  ASSERT_EQ(FormatLogLine(line, rec), 1);
  EXPECT_EQ(FieldCount(line), 17u) << line;
  EXPECT_EQ(line.substr(0, line.find(";00:42")), "03/05/2007;21:07;M31");
  // Transparency 1 reads Good and seeing 2 reads Poor. The three blanks are texts left empty in
  // the zeroed record. The \xB0 escape ends at the ";"; a hexadecimal digit placed directly after
  // it would be taken into the escape.
  EXPECT_NE(line.find(";GALXY;3.0;And;45%;-18\xB0;6.2;Good;Poor; ; ; ;ccc"), std::string::npos) << line;
  EXPECT_EQ(line.size() - line.rfind(';') - 1, sizeof rec.Comments + 1);  // the text and "\n"
}

// The texts of a log line as a spreadsheet reads them: a text with ";" or a
// quote between quotes, a quote inside doubled; line breaks become blanks.
TEST_F(TextLines, LogTextsAreQuotedWhereTheyMustBe) {
  // Unlike object lines, which turn ";" into a comma, log lines keep it and quote the text.
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"plain", ";plain\n"},
      {"a;b", ";\"a;b\"\n"},
      {"8\" Dob", ";\"8\"\" Dob\"\n"},
      {"two\nlines\r", ";two lines \n"},
      {"", "; \n"},
  };
  for (const Case& c : cases) {
    ObsLogRecord rec{};
    std::snprintf(rec.Comments, sizeof rec.Comments, "%s", c.text);
    std::string line;
    ASSERT_EQ(FormatLogLine(line, rec), 1);
    // Only the tail is compared. The expected text starts with the separator, so a stray character
    // or quote before the comment would fail.
    EXPECT_EQ(line.substr(line.size() - std::strlen(c.written)), c.written) << c.text;
  }
}

TEST_F(TextLines, MemoLinesOfAnElementSet) {
  // Three fields of 71 characters, at 0, 71 and 142. The middle one stays empty and still gives a
  // line of its own; the last runs to the very end of the array, so only its width can stop the
  // reader.
  char fields[213] = {};
  std::snprintf(fields, 71, "ISS (ZARYA)");
  std::memset(fields + 142, '2', 71);  // a full field has no terminator
  std::string text;
  ASSERT_EQ(FormatMemoLines(text, fields), 1);
  EXPECT_EQ(text, "ISS (ZARYA)\n\n" + std::string(71, '2') + "\n");
}

}  // namespace
