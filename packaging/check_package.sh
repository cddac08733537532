#!/usr/bin/env bash
# Makes the .deb and .tar.gz packages in a configured and built folder and
# checks them as a user gets them: the .deb unpacked into a scratch root, its
# travo asked for its version and run on the sample drawing.
# Usage: packaging/check_package.sh BUILD_DIR
set -euo pipefail
if (($# != 1)); then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)

fail() {
  echo "check_package: FAILED: $*" >&2
  exit 1
}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[[ -n $version ]] || fail "no CPACK_PACKAGE_VERSION in $build/CPackConfig.cmake"
deb=$build/travo_${version}_$(dpkg --print-architecture).deb
tgz=$build/travo-${version}-Linux.tar.gz

echo "== cpack in $build"
rm -f "$deb" "$tgz"
(cd "$build" && cpack)
[[ -f $deb ]] || fail "cpack made no $deb"
[[ -f $tgz ]] || fail "cpack made no $tgz"

echo "== $(basename "$deb"): control fields and contents"
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == travo ]] || fail "package name '$(field Package)', not travo"
[[ $(field Version) == "$version" ]] || fail "package version '$(field Version)', not $version"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "architecture '$(field Architecture)'"
[[ $(field Maintainer) == "TRAVO developers <travo@localhost>" ]] || fail "maintainer '$(field Maintainer)'"
[[ $(field Depends) == *libc6* ]] || fail "Depends '$(field Depends)' does not name libc6"
deb_files=$(dpkg --contents "$deb" | awk '{print $NF}')
for path in ./usr/bin/travo ./usr/share/man/man1/travo.1 ./usr/share/doc/travo/README.md \
  ./usr/share/bash-completion/completions/travo; do
  grep -qx -- "$path" <<<"$deb_files" || fail "$(basename "$deb") lacks $path"
done

echo "== $(basename "$tgz"): contents"
tgz_files=$(tar -tzf "$tgz")
for path in bin/travo share/man/man1/travo.1; do
  grep -q -- "^[^/]*/$path\$" <<<"$tgz_files" || fail "$(basename "$tgz") lacks $path"
done

echo "== the .deb unpacked with dpkg -x into a scratch root"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
travo=$root/usr/bin/travo
[[ -x $travo ]] || fail "no executable $travo"

said=$("$travo" --version) || fail "installed travo --version ended with status $?"
[[ $said == "travo $version" ]] || fail "installed travo --version says '$said', not 'travo $version'"
grep -q "\"travo $version\"" "$root/usr/share/man/man1/travo.1" || fail "manual page does not name travo $version"
bash -c 'source "$1" && [[ $(complete -p travo) == "complete -F _travo travo" ]]' _ \
  "$root/usr/share/bash-completion/completions/travo" || fail "installed completion does not register travo"

echo "== installed travo translates samples/house.dxf"
work=$root/work
mkdir "$work"
cp "$source_dir/samples/house.dxf" "$work/"
status=0
(cd "$work" && "$travo" house.dxf house9.dxf </dev/null >console.txt 2>&1) || status=$?
if ((status != 0)); then
  cat "$work/console.txt" >&2
  fail "installed travo ended with status $status"
fi
[[ -f $work/house9.dxf ]] || fail "no CREATE file house9.dxf"
last=$(tail -n 1 "$work/house9.dxf" | tr -d '\r')
[[ $last == EOF ]] || fail "house9.dxf ends with '$last', not EOF"
[[ -f $work/house9.del ]] || fail "no non-compatible file house9.del"
[[ -f $work/travo.log ]] || fail "no travo.log"

echo "check_package: travo $version packages pass"
