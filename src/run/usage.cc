// The texts of --help and --version.
#include "run/usage.h"

#include "travo_version.h"

namespace travo {

// Builds the two texts that answer --help and --version. Both functions only return a string and
// print nothing, so the caller decides where it goes. The help text is fixed, while the version
// line is put together from kTravoVersion at each call.
std::string usage_text() {
  // The adjacent literals join into one string, so a line that loses its \n runs into the next
  // one. Lines stay under 80 columns, and wrapped descriptions are indented to their column by
  // hand. The facts are repeated here as plain words that no compiler compares with the code:
  // statuses 0, 1 and 2 must match kExitCompleted, kExitStopped and kExitIncomplete, and travo.log
  // the default path in LogEnvironment. In the last example the backslashes are doubled so that
  // the user sees \n, which the shell's printf then turns into line ends.
  return "Usage: travo [switches] TRANSLATE CREATE [switches]\n"
         "       travo [switches]         asks for both names\n"
         "       travo --help | -h | /?   shows this text\n"
         "       travo --version          shows the version\n"
         "\n"
         "Translates an AutoCAD Release 10 DXF drawing (ASCII or binary) into an\n"
         "ASCII DXF drawing that Release 9, or with /V26 Release 2.6, can load.\n"
         "\".DXF\" is appended to a name that does not end in \".dxf\" (any case).\n"
         "\n"
         "Switches (any letter case, anywhere on the line):\n"
         "  /C        no 999 remark group at the top of the output files\n"
         "  /D        no non-compatible file\n"
         "  /E:name   entities whose type begins with name (/E:POINT) go whole\n"
         "            to the non-compatible file\n"
         "  /F:n      n decimals (0 to 16, default 4) for the reals travo writes\n"
         "  /G:n      every group with code n goes to the non-compatible file\n"
         "  /L        no entry in travo.log\n"
         "  /UCS      entities with a group 210 to 239 go to the non-compatible file\n"
         "  /V26      translate for Release 2.6 instead of Release 9\n"
         "  --        every later word is a file name\n"
         "A word that begins with \"/\" and holds another \"/\" is a file name.\n"
         "\n"
         "Without names travo asks for them in 8-character fields; Enter ends a\n"
         "field, Backspace or the erase key takes a character back, a name that\n"
         "is not found is asked for again. From a pipe the answers are read as\n"
         "lines; the end of input at a prompt stops the run.\n"
         "\n"
         "Outputs: the CREATE file; the non-compatible file (the CREATE name with\n"
         "the extension \"del\") with what was taken out; an entry in travo.log\n"
         "in the current directory.\n"
         "\n"
         "Exit status:\n"
         "  0  translation complete\n"
         "  1  stopped before translating (names missing, TRANSLATE file not\n"
         "     found or not a file, outputs that are one file or in use by\n"
         "     another run, CREATE file not writable, end of input at a prompt)\n"
         "  2  stopped during the translation; the CREATE file is incomplete\n"
         "  130  a run with its names given, ended by Ctrl-C, SIGTERM or SIGHUP\n"
         "\n"
         "Examples:\n"
         "  travo plan.dxf plan9.dxf          makes plan9.dxf and plan9.del\n"
         "  travo /V26 /D plan old            makes old.DXF for Release 2.6 only\n"
         "  printf 'plan\\nplan9\\n' | travo    takes the names from a script\n";
}

// The first piece is made a std::string because two character pointers cannot be joined with +.
std::string version_text() { return std::string("travo ") + kTravoVersion + "\n"; }

}  // namespace travo
