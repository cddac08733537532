// The texts of --help and --version.
#include "run/usage.h"

namespace travo {

std::string usage_text() {
  return "Usage: travo [switches] TRANSLATE CREATE [switches]\n"
         "       travo [switches]            (asks for both names)\n"
         "\n"
         "Translates an AutoCAD Release 10 DXF drawing (ASCII or binary) into an\n"
         "ASCII DXF drawing that Release 9, or with /V26 Release 2.6, can load.\n"
         "\n"
         "Switches (letters in any case, anywhere on the line):\n"
         "  /C        write no 999 remark group at the top of the output files\n"
         "  /D        write no non-compatible (.del) file\n"
         "  /E:name   treat entities of type name (e.g. /E:POINT) as unknown\n"
         "  /F:n      write n decimals (0 to 16, default 4) for computed reals\n"
         "  /G:n      move every group with code n to the non-compatible file\n"
         "  /L        write no entry in travo.log\n"
         "  /UCS      move entities with groups 210 to 239 to the .del file\n"
         "  /V26      translate for Release 2.6 instead of Release 9\n"
         "  --        every later word is a file name\n"
         "  --help, -h, /?   show this text     --version   show the version\n"
         "\n"
         "Outputs: CREATE (\".DXF\" appended when missing), the non-compatible\n"
         "file (CREATE with the extension \"del\"), an entry in ./travo.log.\n"
         "\n"
         "Exit status: 0 translation complete; 1 stopped before translating\n"
         "(bad names, file not found, output not writable); 2 stopped during\n"
         "the translation, the new DXF file is incomplete.\n"
         "\n"
         "Example: travo plan.dxf plan9.dxf /V26\n";
}

std::string version_text() { return "travo 1.1\n"; }

}  // namespace travo
