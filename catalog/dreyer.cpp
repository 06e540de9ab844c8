/*
 * Looks up an object's abbreviated description, expands it into English and draws both texts.
 * DreyerDescriptionPage drives the work: GetDreyerDescription finds the raw text by binary search
 * in the sorted description file, then ExpandDreyerDescription rewrites it with the two
 * dictionaries. Match picks the dictionary row at each position, and the order of the rows decides
 * which one wins. The expansion travels to the drawing step in the shared txtBuffer.
 */
#include "catalog/dreyer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "catalog/catalog_files.h"
#include "platform/core/info.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"
#include "shell/text_buffer.h"

// Longer abbreviations stand before their prefixes; rows are tried in order.
const DreyerAbbreviation DreyerPrimaryDictionary[kDreyerPrimaryRows] = {
    {"!!!", "a magnificent"},
    {"!!", "very remarkable"},
    {"!", "remarkable"},
    {"***", "triple star"},
    {"**", "double star"},
    {"*", "star"},
    {"alm", "almost"},
    {"app", "appended"},
    {"att", "attached"},
    {"am", "among"},
    {"Ab", "about"},
    {"biN", "binuclear"},
    {"be", "between"},
    {"bf", "brightest towards the following side"},
    {"bn", "brightest towards the north side"},
    {"bp", "brightest towards the preceding side"},
    {"bs", "brightest towards the south side"},
    {"b", "brighter"},
    {"B", "bright"},
    {"cont", "in contact"},
    {"com", "cometic"},
    {"ch", "chevelure"},
    {"co", "coarse, coarsely"},
    {"close", "close"},
    {"cl.", "cluster"},
    {"c", "considerably"},
    {"Cl", "cluster"},
    {"C", "compressed"},
    {"diffic", "difficult"},
    {"dist", "distance"},
    {"def", "defined"},
    {"dif", "diffused"},
    {"d", "diameter"},
    {"D", "double"},
    {"exc", "excentric"},
    {"ee", "most extremely"},
    {"er", "easily resolvable"},
    {"e", "extremely"},
    {"E", "extended"},
    {"f", "following"},
    {"F", "faint"},
    {"gr", "group"},
    {"glob.", "globular"},
    {"g", "gradually"},
    {"inv", "involved"},
    {"iF", "irregular figure"},
    {"i", "irregular"},
};

// Tried after the primary rows; row 17 ("pretty") only before F, B, L, S, R
// or with an i after the next character.
const DreyerAbbreviation DreyerSecondaryDictionary[kDreyerSecondaryRows] = {
    {"l", "little"},
    {"L", "large"},
    {"mm", "mixed magnitudes"},
    {"mn", "milky nebulosity"},
    {"m", "much"},
    {"M", "middle"},
    {"neby", "nebulosity"},
    {"neb", "nebula"},
    {"nf", "north following"},
    {"np", "north preceding"},
    {"nr", "near"},
    {"n", "north"},
    {"N", "Nucleus"},
    {"prob", "probably"},
    {"pg", "pretty gradually"},
    {"pm", "pretty much"},
    {"ps", "pretty suddenly"},
    {"p", "pretty"},
    {"p", "preceding"},
    {"PN", "planetary nebula"},
    {"P", "poor"},
    {"quad", "quadrilateral"},
    {"quar", "quartile"},
    {"rrr", "well resolved"},
    {"rr", "partially relolved"},
    {"r", "resolvable"},
    {"Ri", "rich in stars"},
    {"RR", "exactly round"},
    {"R", "round"},
    {"st", "stars from"},
    {"stell", "stellar"},
    {"susp", "suspected"},
    {"sev", "several"},
    {"sc", "scattered"},
    {"sf", "south following"},
    {"sh", "shaped"},
    {"sm", "smaller"},
    {"sp", "south preceding"},
    {"st", "stars"},
    {"s", "south"},
    {"s", "suddenly"},
    {"S", "small"},
    {"trap", "trapezium"},
    {"triN", "trinuclear"},
    {"var", "variable"},
    {"vv", "very, very"},
    {"v", "very"},
    {"w", "with"},
    {"...", " to "},
};

namespace {

// Zero-based index into DreyerSecondaryDictionary. A row inserted or removed above "pretty" must
// change this number too, or the extra test lands on another abbreviation.
constexpr int kPrettyRow = 17;
// Output positions: the expansion stops once it has passed the first; the
// verbatim copies after a digit, "=" and "(" stop at the second.
constexpr int kExpansionStop = 190;
// Must stay above kExpansionStop: a verbatim copy cut short here has then already passed the other
// limit, so the main loop ends instead of expanding the uncopied rest as abbreviations.
constexpr int kCopyStop = 195;

// Catalogues without descriptions: the page stays empty.
constexpr uint32_t kNoDescriptionCodes[] = {0, 12, 13, 26, 28, 41, 45, 51, 54, 60, 63};
constexpr int32_t kPlanetType = 27;

// Decides between the two "p" rows: "pB" gives "pretty", while "p," fails here and falls through
// to "preceding". The test for the terminator comes first because strchr also finds the '\0' that
// ends its own string, and because at[2] may be read only when at[1] is not the end.
bool PrettyFits(const char* at) {
  const char next = at[1];
  if (next != '\0' && std::strchr("FBLSR", next) != nullptr) return true;
  return next != '\0' && at[2] == 'i';
}

// The rows of both dictionaries in the order they are tried, grouped by
// their first character, so that a position is compared with few rows.
struct Candidate {
  const DreyerAbbreviation* row;
  size_t length;
  // Set for the one row that must pass PrettyFits as well as match its letters.
  bool pretty;
};
struct CandidateIndex {
  std::vector<Candidate> byFirst[256];
  CandidateIndex() {
    auto add = [this](const DreyerAbbreviation& row, bool pretty) {
      // The cast keeps characters above 127 from becoming a negative index where char is signed.
      // Appending in table order, primary rows first, preserves the priority of the rows within
      // each group.
      byFirst[uint8_t(row.Abbreviation[0])].push_back(
          {&row, std::strlen(row.Abbreviation), pretty});
    };
    for (const DreyerAbbreviation& row : DreyerPrimaryDictionary) add(row, false);
    for (int r = 0; r < kDreyerSecondaryRows; ++r)
      add(DreyerSecondaryDictionary[r], r == kPrettyRow);
  }
};

// Returns the first row that fits, not the longest, so "vv" is found only because it stands before
// "v". Null means that no abbreviation starts here; at the end of the text the group is empty, so
// that gives null too.
const DreyerAbbreviation* Match(const char* at) {
  static const CandidateIndex index;
  for (const Candidate& c : index.byFirst[uint8_t(at[0])]) {
    if (std::strncmp(at, c.row->Abbreviation, c.length) != 0) continue;
    if (c.pretty && !PrettyFits(at)) continue;
    return c.row;
  }
  return nullptr;
}

RecordFile* DescriptionFile() {
  RecordFile* f = DescriptionSlot.File.get();
  // A record must be longer than its 8-byte key; otherwise the unsigned field length computed in
  // GetDreyerDescription would be zero or wrap around.
  return f && f->RecordSize > 8 ? f : nullptr;
}

}  // namespace

bool DreyerDescriptionsInstalled() { return DescriptionFile() != nullptr; }

int GetDreyerDescription(uint32_t code, uint32_t number, char* dest) {
  dest[0] = '\0';
  RecordFile* f = DescriptionFile();
  if (!f) return 0;
  // Starting at 1 skips the unused record 0. A file with no records or just that one gives hi
  // below lo, so the loop never runs.
  int32_t lo = 1, hi = int32_t(RecordFileCount(f)) - 1;
  while (lo <= hi) {
    const int32_t mid = (lo + hi) / 2;
    const uint8_t* r = ReadRecord(*f, mid);
    if (!r) {
      TellRecordFault(DescriptionSlot, mid, 0, "Error during Dreyer description search");
      return 0;
    }
    const uint32_t c = ReadU32LE(r), n = ReadU32LE(r + 4);
    if (c == code && n == number) {
      // The text may fill its field without a terminator, so the field's length bounds the scan as
      // well. With 60-byte records the field is 52, the copy stops at 49 characters and the
      // terminator makes 50.
      const size_t field = f->RecordSize - 8;
      size_t len = 0;
      while (len < field && len < size_t(kDescriptionMaxChars) && r[8 + len] != 0) ++len;
      std::memcpy(dest, r + 8, len);
      dest[len] = '\0';
      return 1;
    }
    // The catalogue code is compared first and the number only within the same code, which must
    // agree with the sort order of the file.
    if (c > code || (c == code && n > number))
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return 0;
}

void ExpandDreyerDescription(const char* text, char* dest) {
  constexpr int kLast = kExpandedDescriptionSize - 1;
  int i = 0, o = 0;
  dest[0] = '\0';
  auto put = [&](char c) {
    // Holds back the last byte for the terminator. Characters that do not fit are dropped without
    // an error.
    if (o < kLast) dest[o++] = c;
  };
  // Each round consumes at least one input character, so the loop ends. "vF" takes two rounds and
  // gives "very faint " with the trailing space that follows every expansion.
  while (text[i] != '\0') {
    if (text[i] == ',') {
      put(',');
      put(' ');
      ++i;
    } else if (const DreyerAbbreviation* row = Match(text + i)) {
      for (const char* e = row->Expansion; *e; ++e) put(*e);
      put(' ');
      i += int(std::strlen(row->Abbreviation));
    } else {
      const char c = text[i++];
      put(c);
      // Without this copy the letters after a number would be expanded: the "m" of "12m" would
      // turn into "much".
      if (c >= '0' && c <= '9') {
        // Magnitudes and sizes pass unchanged.
        while (text[i] != '\0' && text[i] != ' ' && text[i] != ',' && o < kCopyStop) put(text[i++]);
      } else if (c == '=') {
        if (text[i] != '\0') ++i;
        while (text[i] != '\0' && text[i] != ' ' && o < kCopyStop) put(text[i++]);
      } else if (c == '(') {
        while (text[i] != '\0' && text[i] != ')' && o < kCopyStop) put(text[i++]);
      }
    }
    // Terminated in every round, so dest is a complete string whichever way the loop ends. The
    // longest expansion has 36 characters, so a round that starts at 190 ends at 227 at most,
    // within the 256 bytes.
    dest[o] = '\0';
    if (o > kExpansionStop) break;
  }
}

int DreyerDescriptionPage(const ObjectRecord& object, const Rect& area) {
  // Erasing comes before the tests, so an object without a description clears what the previous
  // one left.
  EraseRect(&area, 0);
  if (object.Type == kPlanetType) return 0;
  for (uint32_t code : kNoDescriptionCodes)
    if (object.Catalog == code) return 0;
  char raw[55];
  if (!GetDreyerDescription(object.Catalog, uint32_t(object.Number), raw)) return 0;
  // txtBuffer is shared and is not drawn until the end of the page, so the drawing calls in
  // between must leave it alone.
  ExpandDreyerDescription(raw, txtBuffer);
  const int previous = FontSet(5);
  const int line = ScaledY(13);
  static constexpr char kRawTitle[] = "Dreyer desc.";
  static constexpr char kTranslationTitle[] = "Translation";
  DrawTextAtCurrentFont(kRawTitle, int(sizeof kRawTitle - 1), area.x, area.y);
  FontSet(2);
  // h is the height the raw text took, and it pushes the translation down. With unscaled rows of
  // 13 and h = 30, the second title stands at 43 and its text at 56.
  const int h =
      DrawTextInRect(raw, area.x, area.y + line, area.width, std::max(0, area.height - line));
  FontSet(5);
  DrawTextAtCurrentFont(kTranslationTitle, int(sizeof kTranslationTitle - 1), area.x,
                        area.y + line + h);
  FontSet(2);
  const int top = ScaledY(26) + h;
  // The max keeps the height from going negative when the area is too short for both texts.
  DrawTextInRect(txtBuffer, area.x, area.y + top, area.width, std::max(0, area.height - top));
  FontSet(previous);
  return 1;
}
