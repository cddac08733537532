# Bash completion for travo: its switches, drawings (*.dxf, any case) and folders.

# Switches that travo reads, in the letter case the help shows; those ending
# in ":" take a value written right after them (/F:2).
_travo_switch_words=(/C /D /E: /F: /G: /L /T: /UCS /V26)
_travo_option_words=(--help -h --version -- --out-dir --jobs --recursive --report --del)

# Sets REPLY to `$1` with the backslash escapes the shell removes taken out
# (my\ plan.dxf gives "my plan.dxf"), so that it can be matched to names.
_travo_unescape() {
  local word=$1 i
  REPLY=
  for ((i = 0; i < ${#word}; i++)); do
    [[ ${word:i:1} == \\ ]] && ((i++))
    REPLY+=${word:i:1}
  done
}

# Sets REPLY to the index in COMP_WORDS where the word under the cursor
# starts. The shell splits words at colons ("/E:PO" arrives as "/E", ":",
# "PO"); pieces written without blanks between them are one travo word.
_travo_word_start() {
  local i=$COMP_CWORD joined=${COMP_WORDS[COMP_CWORD]}
  local line=${COMP_LINE:0:COMP_POINT}
  while ((i > 1)) && [[ $joined == :* || ${COMP_WORDS[i - 1]} == *: ]] &&
    [[ $line == *"${COMP_WORDS[i - 1]}$joined" ]]; do
    ((i--))
    joined=${COMP_WORDS[i]}$joined
  done
  REPLY=$i
}

# Adds to COMPREPLY the switches that `$1` begins, matched in any letter
# case; a word typed in lower case gets lower-case switches.
_travo_add_switches() {
  local word=$1 switch
  local typed=${word:1}
  local lower=0
  [[ $typed == *[a-z]* && $typed != *[A-Z]* ]] && lower=1
  for switch in "${_travo_switch_words[@]}"; do
    [[ $switch == "${word^^}"* ]] || continue
    ((lower)) && switch=${switch,,}
    COMPREPLY+=("$switch")
  done
  # A switch that takes a value is followed by its value, not by a blank.
  if ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} == *: ]]; then
    compopt -o nospace 2>/dev/null
  fi
}

# Adds to COMPREPLY the folders and the drawings (names ending in .dxf, any
# case) whose names begin with `$1`.
_travo_add_files() {
  local word=$1 name
  compopt -o filenames 2>/dev/null
  while IFS= read -r name; do COMPREPLY+=("$name"); done < <(
    compgen -d -- "$word"
    compgen -f -X '!*.[dD][xX][fF]' -- "$word")
}

# Completes the value of the option `$1` from `$2`; false when `$1` takes
# no value. --out-dir takes a folder, --report and --del any file, --jobs a
# number that is not completed.
_travo_add_option_value() {
  case $1 in
    --out-dir) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$2") ;;
    --report | --del) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$2") ;;
    --jobs) ;;
    *) return 1 ;;
  esac
}

_travo() {
  COMPREPLY=()
  _travo_word_start
  local start=$REPLY i
  if ((start > 1)) && _travo_add_option_value "${COMP_WORDS[start - 1]}" "$2"; then
    return 0
  fi
  local before=
  for ((i = start; i < COMP_CWORD; i++)); do before+=${COMP_WORDS[i]}; done
  # The shell hands over the last piece with its quotes removed as $2, but
  # a piece of colons as an empty word.
  local last=$2
  [[ ${COMP_WORDS[COMP_CWORD]} == *: ]] && last=${COMP_WORDS[COMP_CWORD]}
  _travo_unescape "$last"
  local word=$before$REPLY
  # The shell replaces only what follows the last colon of the word.
  local colon_prefix=
  [[ $word == *:* ]] && colon_prefix=${word%"${word##*:}"}

  local switches_ended=0
  for ((i = 1; i < start; i++)); do [[ ${COMP_WORDS[i]} == -- ]] && switches_ended=1; done
  if ((!switches_ended)); then
    case $word in
      # A word that begins with "/" and holds a further "/" is a path.
      /*/*) ;;
      # /E:, /F:, /G: and /T: are followed by a value that is not completed.
      /[eEfFgGtT]:*) return 0 ;;
      /*) _travo_add_switches "$word" ;;
      -*) mapfile -t COMPREPLY < <(compgen -W "${_travo_option_words[*]}" -- "$word") ;;
    esac
  fi
  ((${#COMPREPLY[@]})) || _travo_add_files "$word"
  [[ -n $colon_prefix ]] && COMPREPLY=("${COMPREPLY[@]#"$colon_prefix"}")
  return 0
}

complete -F _travo travo
