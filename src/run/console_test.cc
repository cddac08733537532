// Tests of the console: title box, status line and its redraw rate, and the
// rules of the name field, with output captured and keys fed from memory.
#include "run/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "run/keyboard.h"
#include "stream/fatal_stop.h"
#include "tests/terminal_screen.h"

namespace travo {
namespace {

// Drives the Console with keys and time taken from memory, and compares the bytes it writes or the
// screen that test::TerminalScreen builds from them. The fixture points the one global
// console_environment at its own out_, feed_key and fake_clock, then builds a fresh Console over
// it. The Console holds a reference to that environment, so tests can change the interval or the
// erase key after construction. Keys run from fed_keys through feed_key, and next_fed must go back
// to 0 when a used list is replaced.
const std::string kBlanking = "\r" + std::string(31, ' ') + "Translating:" + std::string(22, ' ');
// The two passes of a redraw. kBlanking covers 31 + 12 + 22 = 65 columns, 0 to 64. kPrefix covers
// 31 + 13 = 44 columns, so the text starts at column 44, counted from 0.
const std::string kPrefix = "\r" + std::string(31, ' ') + "Translating: ";
constexpr char kPrompt[] = "\r                     DXF file to translate: ";

// Keys served to the name field, in order; kEndOfInput when used up.
std::vector<int> fed_keys;
std::size_t next_fed = 0;
// Ignores the wait, so a test in which no key comes in time has to put kNoKey in the list. Past
// the end next_fed stays put, which lets a test read from it how many codes were taken.
int feed_key(int) { return next_fed < fed_keys.size() ? fed_keys[next_fed++] : kEndOfInput; }

// A steady clock that tests move by hand.
long long fake_now = 0;
long long fake_clock() { return fake_now; }

// The console under test, over this environment, and the console calls the
// tests make; reset_console starts a fresh console, as a new run does.
ConsoleEnvironment console_environment;
// Held by pointer because a Console can be neither copied nor assigned: clearing its status line
// and its CR flag takes a new object.
std::unique_ptr<Console> console;
void reset_console() { console = std::make_unique<Console>(console_environment); }
void console_write(std::string_view text) { console->write(text); }
void console_finish() { console->finish(); }
void show_banner() { console->show_banner(); }
void show_status(std::string_view text) { console->show_status(text); }
void edit_name_field(const char* prompt, std::string& field) { console->edit_name_field(prompt, field); }
int prompt_file_name(const char* prompt, std::string& name, const char* extension) {
  return console->prompt_file_name(prompt, name, extension);
}

std::vector<int> keys(std::string_view text) {
  std::vector<int> codes;
  // Through unsigned char, so that a byte such as 0xE9 becomes 233 and not a negative code that
  // could be mistaken for a special value. A NUL in a literal would end the string_view, so tests
  // that need code 0 build their lists another way.
  for (char c : text) codes.push_back(static_cast<unsigned char>(c));
  return codes;
}

// Gives each test a console with redraws at every change, no erase key and a clock standing at
// 1000, and puts the global environment back afterwards.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = console_environment;
    console_environment.capture = &out_;
    console_environment.read_key = feed_key;
    console_environment.erase_key = -1;
    console_environment.status_interval_ms = 0;
    console_environment.clock_ms = fake_clock;
    fed_keys.clear();
    next_fed = 0;
    fake_now = 1000;
    reset_console();
  }
  void TearDown() override {
    // The console goes first, as it refers to the environment that the next line overwrites and to
    // out_, which ends with the fixture.
    console.reset();
    console_environment = saved_;
  }

  // Edits one field with `codes` and returns the entered text.
  std::string edit(const std::vector<int>& codes, int erase = -1) {
    fed_keys = codes;
    next_fed = 0;
    console_environment.erase_key = erase;
    // Starts with text in it, so that a field that was not emptied first would show up in every
    // result.
    std::string field = "old";
    edit_name_field(kPrompt, field);
    return field;
  }

  std::string out_;
  ConsoleEnvironment saved_;
};

// ---- Title box ----

constexpr const char* kFull = "\u2588";
constexpr const char* kHalf = "\u2580";
constexpr const char* kShade = "\u2591";
constexpr const char* kDouble = "\u2550";

// Counts glyphs, not bytes: each of the block characters takes three bytes in UTF-8, so 11 of them
// are 33 bytes long but 11 columns wide.
std::string glyphs(const char* glyph, int count) {
  std::string run;
  for (int i = 0; i < count; ++i) run += glyph;
  return run;
}

// A line of the box: the 12-blank margin, the 56 columns, the line end.
std::string box_line(const std::string& columns) { return std::string(12, ' ') + columns + "\n"; }

// The panel lines: 11 full blocks, a 33-column text, the shadow, 11 blocks.
std::string panel_line(const std::string& text) {
  return box_line(glyphs(kFull, 11) + text + kShade + glyphs(kFull, 11));
}

// Ten box lines, the tagline and an empty line make the twelve. The box lines come to 56 columns
// in different ways: 11 + 33 + 12 at the top, 11 + 33 + 1 + 11 in the panel, 12 + 33 + 11 under
// it, where the shadow is shifted by one.
TEST_F(ConsoleTest, TitleBoxHasItsTenLinesAndTagline) {
  show_banner();
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each piece keeps its line end, so the expected lines below carry one too.
  for (std::size_t end; (end = out_.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(out_.substr(start, end + 1 - start));
  }
  // An ASSERT, because the fixed indexes up to 11 below would run past a shorter list.
  ASSERT_EQ(12u, lines.size()) << out_;
  EXPECT_EQ(box_line(glyphs(kFull, 11) + glyphs(kHalf, 33) + glyphs(kFull, 12)), lines[0]);
  EXPECT_EQ(panel_line("        T R A V O   v1.1         "), lines[1]);
  EXPECT_EQ(panel_line(glyphs(kDouble, 33)), lines[2]);
  const std::string frame_left = std::string(12, ' ') + glyphs(kFull, 11);
  const std::string frame_right = std::string(kShade) + glyphs(kFull, 11) + "\n";
  for (int i = 3; i < 7; ++i) {
    // A notice of exactly 33 printable columns inside the frame.
    ASSERT_EQ(frame_left.size() + 33 + frame_right.size(), lines[i].size()) << lines[i];
    EXPECT_EQ(frame_left, lines[i].substr(0, frame_left.size())) << i;
    std::string notice = lines[i].substr(frame_left.size(), 33);
    for (char c : notice) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << i << ": " << notice;
    EXPECT_NE(std::string(33, ' '), notice) << i;
    EXPECT_EQ(frame_right, lines[i].substr(frame_left.size() + 33)) << i;
  }
  EXPECT_EQ(panel_line(std::string(33, ' ')), lines[7]);
  EXPECT_EQ(box_line(glyphs(kFull, 12) + glyphs(kShade, 33) + glyphs(kFull, 11)), lines[8]);
  EXPECT_EQ(box_line(glyphs(kHalf, 56)), lines[9]);
  EXPECT_EQ("                 An AutoCAD(tm) Release 10 DXF File Translator\n", lines[10]);
  EXPECT_EQ("\n", lines[11]);
  EXPECT_EQ(std::string::npos, out_.find('\x1b')) << "no clearing when output is not a terminal";
}

// ---- Status line ----

TEST_F(ConsoleTest, StatusLineBlanksThenShowsTheTextFromColumn44) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain", "HEADER", "HEADER"},
      {"cut at the line end", "LINE\n", "LINE"},
      {"cut at the first of two", "A\nB\n", "A"},
      {"empty", "", ""},
      {"controls shown as ?", "A\rB\tC\x1b", "A?B?C?"},
      {"bytes from 0x80 shown as ?", "\xe9t\xe9", "?t?"},
      {"kept within 79 columns", std::string(40, 'X'), std::string(35, 'X')},
      {"sixteen, the last a line end", "ABCDEFGHIJKLMNO\n", "ABCDEFGHIJKLMNO"},
      {"sixteen", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {"seventeen", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ"},
      {"a control at the sixteenth", "ABCDEFGHIJKLMNO\x01", "ABCDEFGHIJKLMNO?"},
      {"a control at the seventeenth", "ABCDEFGHIJKLMNOP\x01", "ABCDEFGHIJKLMNOP?"},
      {"blank, tilde and DEL", " ~\x7f", " ~?"},
      {"controls after the line end not shown", "AB\n\x01\x02", "AB"},
  };
  for (const Case& c : cases) {
    // A new console has shown no status yet, so even the empty text is drawn and no case depends
    // on the one before it.
    reset_console();
    out_.clear();
    show_status(c.text);
    EXPECT_EQ(kBlanking + kPrefix + c.shown, out_) << c.name;
  }
}

TEST_F(ConsoleTest, DrawingTextKeepsItsLineEndsAndShowsOtherControlsAsTheStatusLineDoes) {
  console->write_drawing_text("read \x1b[2J\x07\r\xe9t\x7f\nas a group code on line 5\n");
  EXPECT_EQ("read ?[2J???t?\nas a group code on line 5\n", out_);
}

TEST_F(ConsoleTest, StatusLineLeavesTheTailOfALongerName) {
  show_status("ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters: columns 44 to 68
  show_status("LINE");
  test::TerminalScreen screen;
  screen.feed(out_);
  // The first text fills columns 44 to 68 and the blanking stops at 64, so its characters 22 to
  // 25, "VWXY", stay in columns 65 to 68. "LINE" ends at column 47, which leaves 17 blanks from 48
  // to 64.
  EXPECT_EQ(kPrefix.substr(1) + "LINE" + std::string(17, ' ') + "VWXY", screen.row(0));
  EXPECT_EQ(48u, screen.cursor_column());
}

TEST_F(ConsoleTest, StatusLineWritesNothingForTheSameText) {
  show_status("LINE");
  std::size_t drawn = out_.size();
  show_status("LINE\n");
  EXPECT_EQ(drawn, out_.size());
  // Other output ends the life of the status line: the same text must then be drawn in full on the
  // new row, though it equals the last one shown.
  console_write("\n");
  show_status("LINE");
  EXPECT_EQ(out_.size(), drawn + 1 + kBlanking.size() + kPrefix.size() + 4)
      << "drawn again after other output";
}

// Texts are compared as they would appear, after the cut at the line end, the replacement by "?"
// and the limit of 35 characters. So "LINE\r\n" differs from "LINE", as it shows "LINE?", while 40
// and 44 letters N both show the same 35.
TEST_F(ConsoleTest, StatusLineIsRedrawnExactlyWhenWhatItShowsChanges) {
  const std::string long_name(40, 'N');
  struct Case {
    std::string first, second;
    bool redrawn;
  };
  const Case cases[] = {
      {"LINE", "LINE\n", false},
      {"LINE\n", "LINE\nX", false},
      {"LINE", "LINES", true},
      {"LINES", "LINE", true},
      {"LINE", "LINE\r\n", true},
      {"LIN\x01", "LIN\x02", false},  // both shown as "LIN?"
      {long_name, long_name + "MORE", false},
      {long_name.substr(0, 34), long_name, true},
  };
  for (const Case& c : cases) {
    reset_console();
    out_.clear();
    show_status(c.first);
    std::size_t drawn = out_.size();
    show_status(c.second);
    EXPECT_EQ(c.redrawn, out_.size() != drawn) << c.first << " then " << c.second;
  }
}

// Shows `texts` one per millisecond, with messages after the ones marked
// with a leading "!", and returns what the console received.
std::string run_statuses(const std::vector<std::string>& texts, int interval_ms) {
  std::string out;
  console_environment.capture = &out;
  console_environment.status_interval_ms = interval_ms;
  reset_console();
  for (const std::string& text : texts) {
    // One millisecond passes for messages as well as statuses, so the number of texts is the
    // length of the run in milliseconds.
    fake_now += 1;
    if (!text.empty() && text[0] == '!') {
      console_write(text.substr(1) + "\n");
    } else {
      show_status(text);
    }
  }
  // Draws a status still pending; without it a run with an interval could end on an older text
  // than a run without one.
  console_finish();
  return out;
}

// Returns the same list for the same count and seed, so that a failure can be repeated. Two of the
// names have 28 and 34 characters, more than the 21 that the blanking covers, and so leave tails
// behind them.
std::vector<std::string> mixed_names(int count, unsigned seed) {
  const char* names[] = {"LINE",
                         "CIRCLE",
                         "POLYLINE",
                         "VERTEX",
                         "A_VERY_LONG_ENTITY_NAME_LINE",
                         "3DFACE",
                         "SOME_EVEN_LONGER_NAME_OF_THIRTY_CH",
                         "ARC",
                         "X"};
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Takes the upper bits, as the low bits of such a generator repeat after a few steps. Unsigned
    // arithmetic wraps, so the multiplication may overflow.
    texts.push_back(std::string(names[(seed >> 16) % 9]) + "\n");
  }
  return texts;
}

// Runs the same texts with interval 0 and with 50 ms and compares the resulting screens, not the
// bytes: the second run may leave out redraws, but must still show the tails that the left-out
// names would have left. "A_VERY_LONG_ENTITY_NAME_LINE" before "EOF", for example, leaves
// "ME_LINE" from column 65.
TEST_F(ConsoleTest, ThrottledStatusEndsOnTheSameScreen) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
  };
  std::vector<std::string> with_messages = mixed_names(300, 7);
  with_messages.insert(with_messages.begin() + 120, "!read a message");
  with_messages.insert(with_messages.begin() + 121, "SHORT");
  std::vector<std::string> long_then_short = mixed_names(200, 3);
  long_then_short.push_back("A_VERY_LONG_ENTITY_NAME_LINE");
  long_then_short.push_back("EOF");
  const Case cases[] = {
      {"mixed names", mixed_names(1000, 1)},
      {"a message between", with_messages},
      {"long name last but one", long_then_short},
      {"one name", {"HEADER"}},
      {"message last", {"LINE", "CIRCLE", "!ERROR - stop"}},
  };
  for (const Case& c : cases) {
    std::string every = run_statuses(c.texts, 0);
    std::string bounded = run_statuses(c.texts, 50);
    test::TerminalScreen a, b;
    a.feed(every);
    b.feed(bounded);
    // Rows are compared up to the cursor's row in the first run; the cursor checks after the loop
    // catch a second run that stops on another row.
    for (std::size_t r = 0; r <= a.cursor_row(); ++r) EXPECT_EQ(a.row(r), b.row(r)) << c.name << " row " << r;
    EXPECT_EQ(a.cursor_row(), b.cursor_row()) << c.name;
    EXPECT_EQ(a.cursor_column(), b.cursor_column()) << c.name;
    EXPECT_LE(bounded.size(), every.size()) << c.name;
  }
}

TEST_F(ConsoleTest, StatusRedrawsAtABoundedRate) {
  std::string out = run_statuses(mixed_names(1000, 5), 50);  // one second of statuses
  std::size_t returns = 0;
  for (char c : out) returns += c == '\r';
  // The names hold no \r themselves, so every one counted here comes from a redraw.
  std::size_t draws = returns / 2;  // each redraw starts two passes over the line
  EXPECT_LE(draws, 22u);            // 20 in the second, the first, and the last
  // The clock is looked at only for every fourth status that could draw, which stretches some gaps
  // beyond 50 ms; the lower bound therefore stays below the 20 of an exact rate.
  EXPECT_GE(draws, 19u);
}

TEST_F(ConsoleTest, PendingStatusIsDrawnBeforeOtherOutput) {
  console_environment.status_interval_ms = 50;
  // Drawn at once, as a new console counts its last draw as far in the past. The clock then stands
  // still, so the next status falls within the 50 ms.
  show_status("HEADER");
  show_status("LINE");  // left out for now
  EXPECT_EQ(std::string::npos, out_.find("LINE"));
  console_write("\nERROR - X\n");
  EXPECT_NE(std::string::npos, out_.find("Translating: LINE\nERROR - X\n"));
}

// ---- Name field ----

TEST_F(ConsoleTest, FieldFollowsTheKeyRules) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int erase;
    std::string field;
  };
  // kNoKey after the escape code tells that no sequence follows, so the "x" is taken as a key of
  // its own and not as part of a sequence.
  std::vector<int> lone_escape = {0x1B, kNoKey, 'x', '\r'};
  const Case cases[] = {
      {"a name", keys("plan\r"), -1, "plan"},
      {"Enter alone", keys("\r"), -1, ""},
      {"LF ends too", keys("ab\n"), -1, "ab"},
      {"nine keys keep eight", keys("ABCDEFGHI\r"), -1, "ABCDEFGH"},
      {"backspace", keys("abc\b\r"), -1, "ab"},
      {"backspace in an empty field", keys("\b\ba\r"), -1, "a"},
      {"blank, tab and escape change nothing", keys("a b\tc\x1b\r"), -1, "abc"},
      {"! and 0x7F are field characters", keys("!\x7f\r"), -1, "!\x7f"},
      {"0x7F as the erase key", keys("abc\x7f\r"), 0x7F, "ab"},
      {"0x08 with an erase key", keys("abc\b\r"), 0x7F, "ab"},
      {"0x08 as the erase key", keys("ab\x7f\b\r"), 0x08, "ab"},
      {"codes from 0x80 refused", keys("\x80\xe9\xffok\r"), -1, "ok"},
      {"control codes refused", {0x01, 'o', 0x1F, 'k', 0x00, '\r'}, -1, "ok"},
      {"the full stop is ordinary", keys("PLAN.DXF\r"), -1, "PLAN.DXF"},
      {"arrow keys", keys("a\x1b[Ab\x1b[Dc\r"), -1, "abc"},
      {"function keys", keys("a\x1bOPb\x1b[15~c\x1b[[Ad\r"), -1, "abcd"},
      {"escape twice", keys("a\x1b\x1b[Bb\r"), -1, "ab"},
      {"a lone escape key", lone_escape, -1, "x"},
      {"nine keys then backspace", keys("123456789\bX\r"), -1, "1234567X"},
  };
  for (const Case& c : cases) {
    // Needed because a console remembers that the last field ended with CR and would skip an LF at
    // the start of the next one.
    reset_console();
    try {
      EXPECT_EQ(c.field, edit(c.keys, c.erase)) << c.name;
    } catch (const FatalStop&) {
      ADD_FAILURE() << c.name << ": ran out of keys before Enter";
    }
  }
}

TEST_F(ConsoleTest, FieldRedrawsPromptTextAndTemplate) {
  edit(keys("a\b\r"));
  const std::string p = kPrompt;
  // Each drawing has two passes: the text padded to 8 columns with ".DXF" behind it, then the
  // prompt and text alone, which puts the cursor after the last character. There are three
  // drawings, for the empty field, "a" and the backspace; Enter adds none.
  EXPECT_EQ(p + "        .DXF" + p + p + "a       .DXF" + p + "a" + p + "        .DXF" + p, out_);
}

TEST_F(ConsoleTest, FullFieldRingsTwiceAndDropsTheKey) {
  edit(keys("ABCDEFGHI\r"));
  const std::string p = kPrompt;
  const std::string full = p + "ABCDEFGH.DXF" + p + "ABCDEFGH";
  EXPECT_NE(std::string::npos, out_.find(full + "\a\a" + full));
  // The first bell directly before the last one means exactly two in the whole output.
  EXPECT_EQ(out_.find("\a"), out_.rfind("\a") - 1) << "one pair of bells";
  test::TerminalScreen screen;
  screen.feed(out_);
  EXPECT_EQ(p.substr(1) + "ABCDEFGH.DXF", screen.row(0));
  EXPECT_EQ(52u, screen.cursor_column());
}

// One console serves all three fields, since the memory of the CR lives in it. The LF after "in\r"
// is skipped by the second field and the LF after "out\r" by the third, which then ends on the
// last LF.
TEST_F(ConsoleTest, LfOfCrLfDoesNotEndTheNextField) {
  fed_keys = keys("in\r\nout\r\n\n");
  std::string first, second, third;
  edit_name_field(kPrompt, first);
  edit_name_field(kPrompt, second);
  edit_name_field(kPrompt, third);
  EXPECT_EQ("in", first);
  EXPECT_EQ("out", second);
  EXPECT_EQ("", third) << "a second LF is an Enter of its own";
}

TEST_F(ConsoleTest, PromptAppendsTheExtension) {
  struct Case {
    std::string keys;
    std::string name;
  };
  // The extension is added whatever was typed: "PLAN.DXF" fills the 8 characters and still gets
  // another ".DXF", and Enter alone gives just ".DXF".
  const Case cases[] = {{"plan\r", "plan.DXF"}, {"\r", ".DXF"}, {"PLAN.DXF\r", "PLAN.DXF.DXF"}};
  for (const Case& c : cases) {
    fed_keys = keys(c.keys);
    next_fed = 0;
    std::string name = "left over";
    EXPECT_EQ(0, prompt_file_name(kPrompt, name, ".DXF"));
    EXPECT_EQ(c.name, name);
  }
}

TEST_F(ConsoleTest, EndOfInputStopsTheRun) {
  // "abc" without an Enter must stop the run as well: a partly typed name is not taken when the
  // input ends.
  for (std::string typed : {"", "abc"}) {
    fed_keys = keys(typed);
    next_fed = 0;
    out_.clear();
    std::string field;
    try {
      edit_name_field(kPrompt, field);
      ADD_FAILURE() << "returned at the end of input";
    } catch (const FatalStop& stop) {
      EXPECT_EQ(StopKind::kBeforeOutput, stop.kind);
      EXPECT_STREQ("End of input: no file name entered.", stop.message);
    }
  }
}

// `count` copies of `code`.
std::vector<int> repeated(int code, int count) {
  return std::vector<int>(static_cast<std::size_t>(count), code);
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const std::vector<int>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The bound is 4096 codes in a row, so 4097 is the shortest flood that stops the run. The second
// case reaches it with 1000 + 1000 + 1000 + 1097 codes, which shows that the different kinds share
// one count.
TEST_F(ConsoleTest, CodesThatAreNotKeysEndTheRunPastTheirBound) {
  struct Case {
    const char* name;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"NUL bytes", repeated(0x00, 4097)},
      {"blanks, control codes and high bytes",
       joined({repeated(' ', 1000), repeated(0x07, 1000), repeated(0xFF, 1000), repeated(0x1A, 1097)})},
      {"escape bytes", repeated(0x1B, 5000)},
      {"an endless escape sequence", joined({keys("\x1b["), repeated('0', 5000)})},
  };
  for (const Case& c : cases) {
    // Keys follow the flood: the run must stop before it reaches them.
    fed_keys = joined({c.codes, keys("in\n")});
    next_fed = 0;
    std::string field;
    try {
      edit_name_field(kPrompt, field);
      ADD_FAILURE() << c.name << ": the field took " << field;
    } catch (const FatalStop& stop) {
      EXPECT_EQ(StopKind::kBeforeOutput, stop.kind) << c.name;
      EXPECT_STREQ("Input holds no keys: no file name entered.", stop.message) << c.name;
    }
    // Shows that the stop came within the flood, before any of the keys behind it was read.
    EXPECT_LE(next_fed, c.codes.size()) << c.name;
  }
}

// The other side of the bound: exactly 4096 codes pass. In the second case 8000 NUL and control
// codes follow the "a", so it succeeds only if the arrow key between them starts the count again.
TEST_F(ConsoleTest, KeysAmongCodesThatAreNotKeysStillMakeTheName) {
  struct Case {
    const char* name;
    std::vector<int> codes;
    const char* entered;
  };
  const Case cases[] = {
      {"as many NUL bytes as allowed", joined({repeated(0x00, 4096), keys("in\n")}), "in"},
      {"each key starts the count again",
       joined({repeated(0x00, 4000), keys("a"), repeated(0x00, 4000), keys("\x1b[A"), repeated(0x01, 4000),
               keys("b\n")}),
       "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.entered, edit(c.codes)) << c.name;
}

}  // namespace
}  // namespace travo
