#!/usr/bin/env bash
# Tests the bash completion of travo: each case types a command line in a
# folder of drawings and other files and checks the words offered.
# Usage: travo_completion_test.sh COMPLETION_SCRIPT
set -uo pipefail
completion=$(realpath "$1")
# shellcheck source=travo.bash
source "$completion"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir -p sub/deeper
touch plan.dxf HOUSE.DXF Mixed.Dxf notes.txt "my file.dxf" a:b.dxf -- -dash.dxf sub/inner.dxf sub/inner.txt

# Sets COMP_WORDS as the shell splits `$1`: at blanks (not escaped ones),
# and around runs of colons; a line ending in a blank ends with an empty word.
split_line() {
  local line=$1 piece='' i c
  COMP_WORDS=()
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ $c == \\ ]]; then
      piece+=${line:i:2}
      ((i++))
    elif [[ $c == ' ' ]]; then
      [[ -n $piece ]] && COMP_WORDS+=("$piece")
      piece=
    elif [[ $c == : && -n $piece && $piece != *: ]] || [[ $c != : && $piece == *: ]]; then
      COMP_WORDS+=("$piece")
      piece=$c
    else
      piece+=$c
    fi
  done
  COMP_WORDS+=("$piece")
}

# Prints the words offered for the command line `$1`, cursor at its end,
# sorted and joined by commas; an empty word offered shows as "".
offered() {
  COMP_LINE=$1
  COMP_POINT=${#1}
  split_line "$1"
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  local word=${COMP_WORDS[COMP_CWORD]}
  [[ $word == *: ]] && word=
  _travo travo "$word" "${COMP_WORDS[COMP_CWORD - 1]}"
  local offer
  for offer in "${COMPREPLY[@]}"; do printf '%s\n' "${offer:-\"\"}"; done | LC_ALL=C sort | paste -sd, -
}

failures=0
# check LINE HOW WORDS: HOW is "=" (exactly WORDS), "has" or "lacks" (one word).
check() {
  local line=$1 how=$2 want=$3 got
  got=$(offered "$line")
  case $how in
    =) [[ $got == "$want" ]] && return ;;
    has) [[ ,$got, == *,"$want",* ]] && return ;;
    lacks) [[ ,$got, != *,"$want",* ]] && return ;;
  esac
  echo "FAILED: '$line' should offer ($how) '$want', offers '$got'"
  failures=$((failures + 1))
}

# Drawings of any extension case and folders; no other files.
check 'travo ' = '-dash.dxf,HOUSE.DXF,Mixed.Dxf,a:b.dxf,my file.dxf,plan.dxf,sub'
check 'travo p' = 'plan.dxf'
check 'travo Mi' = 'Mixed.Dxf'
check 'travo no' = ''
check 'travo sub/' = 'sub/deeper,sub/inner.dxf'
check 'travo sub/de' = 'sub/deeper'
check 'travo my\ f' = 'my file.dxf'
check "travo $scratch/p" = "$scratch/plan.dxf"
# The shell replaces only what follows a colon; a colon after a blank
# begins a word of its own.
check 'travo a:' = 'b.dxf'
check 'travo a :' = ''
# Switches in any letter case, anywhere on the line.
check 'travo /' = '/C,/D,/E:,/F:,/G:,/L,/T:,/UCS,/V26'
check 'travo /V' = '/V26'
check 'travo /v' = '/v26'
check 'travo /u' = '/ucs'
check 'travo /Uc' = '/UCS'
check 'travo /e' = '/e:'
check 'travo /t' = '/t:'
check 'travo plan.dxf /c' = '/c'
check 'travo plan.dxf out /V' = '/V26'
# A switch's value is not completed; the next word is a word of its own.
check 'travo /E:' = ''
check 'travo /E:PO' = ''
check 'travo /F:' = ''
check 'travo /T:' = ''
check 'travo /t:0.0' = ''
check 'travo /E:x p' = 'plan.dxf'
# A word that begins with "/" and matches no switch is a path.
check 'travo /tm' has '/tmp'
# Options; a word that begins with "-" and matches none is a name.
check 'travo -' = '--,--del,--help,--jobs,--out-dir,--recursive,--report,--version,-h'
check 'travo --v' = '--version'
check 'travo --r' = '--recursive,--report'
# The value of an option: a folder for --out-dir, any file for --report
# and --del, nothing for --jobs.
check 'travo --out-dir ' = 'sub'
check 'travo --out-dir s' = 'sub'
check 'travo --report n' = 'notes.txt'
check 'travo --del sub/inner.t' = 'sub/inner.txt'
check 'travo --jobs ' = ''
check 'travo --out-dir sub --jobs 4 p' = 'plan.dxf'
check 'travo -d' = '-dash.dxf'
# After "--" every word is a file name.
check 'travo -- -' = '-dash.dxf'
check 'travo -- /' lacks '/C'
check 'travo /C -- p' = 'plan.dxf'

# The script registers the function for the travo command.
[[ $(complete -p travo 2>/dev/null) == "complete -F _travo travo" ]] || {
  echo "FAILED: 'complete -p travo' gives '$(complete -p travo 2>&1)'"
  failures=$((failures + 1))
}

((failures == 0)) || exit 1
echo "bash completion: every case passed"
