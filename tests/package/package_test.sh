#!/usr/bin/env bash
# Tests the release forms in dist/ as users install them: the Windows installer in a fresh Wine
# prefix of a 64-bit and of a 32-bit Windows, the zips unpacked into a folder whose name has
# spaces and Chinese characters, the Debian package unpacked, the page and the manual page. Run
# scripts/package first; tests/package/apt_test.sh installs the Debian package with apt.
# usage: tests/package/package_test.sh [DIST_DIR]   (default: dist)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(cd "${1:-$root/dist}" && pwd)
# The version, title and publisher that scripts/package's build wrote.
source "$root/build-release/packaging/release.env"
zip64=$dist/BatchCalc-$version-win64.zip
zip32=$dist/BatchCalc-$version-win32.zip
setup=$dist/BatchCalc-$version-setup.exe
deb_file=$dist/batchcalc_${version}_$(dpkg --print-architecture).deb
page=$dist/BatchCalc-$version.html
started=$SECONDS

work=$(mktemp -d)
program_pid=
own_prefix=false
finish() {
  if [[ -n "$program_pid" ]]; then kill -9 "$program_pid" 2> /dev/null || true; fi
  # Only the Wine processes of this test's own prefix.
  if $own_prefix; then wineserver -k 2> /dev/null || true; fi
  if declare -F xvfb_stop > /dev/null; then xvfb_stop; fi
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "package_test: FAILED: $*" >&2
  exit 1
}
pass() { echo "package_test: $*"; }

# The value of a string of a Windows program's version record, such as ProductVersion.
version_record() {
  python3 - "$1" "$2" << 'EOF'
import sys
data = open(sys.argv[1], "rb").read()
key = (sys.argv[2] + "\0").encode("utf-16-le")
at = data.find(key)
if at < 0:
    sys.exit(f"{sys.argv[2]} is not in the version record of {sys.argv[1]}")
at += len(key)
while data[at:at + 2] == b"\0\0":
    at += 2
end = at
while data[end:end + 2] != b"\0\0":
    end += 2
print(data[at:end].decode("utf-16-le"))
EOF
}

# --- Checksums and the page ----------------------------------------------------------------------
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match dist/"
for file in "$zip64" "$zip32" "$setup" "$deb_file" "$page"; do
  grep -q " ${file##*/}\$" "$dist/SHA256SUMS" || fail "SHA256SUMS lacks ${file##*/}"
done
grep -qx "BatchCalc $version" "$page" || fail "the page does not name version $version"
grep -q "Copyright (c) The BatchCalc authors" "$page" || fail "the page lacks its licence"
pass "SHA256SUMS matches; the page carries version $version and its licence"

# --- The manual page -----------------------------------------------------------------------------
manual=$root/docs/batchcalc.1
mandoc -T lint -W warning "$manual" || fail "mandoc -T lint reports the manual page"
# Every option of --help is an item of the manual page, and every item of its list is an option
# of --help ("--", the end of the options, aside).
help_options() { "$1" --help | sed -n 's/^  \(-[a-zA-Z]\)\?,\? *\(--[a-z-]*\).*/\1 \2/p' | tr ' ' '\n' | sed '/^$/d' | sort -u; }
manual_options() {
  sed -n 's/^\.It Fl //p' "$manual" | grep -o 'Fl [^ ]*\|^[^ ]*' | sed 's/^Fl //; s/\\-/-/g; s/^/-/' |
    grep -vx -- '--' | sort -u
}

# --- The Debian package --------------------------------------------------------------------------
expected_files="./usr/bin/batchcalc
./usr/share/batchcalc/index.html
./usr/share/doc/batchcalc/changelog.gz
./usr/share/doc/batchcalc/copyright
./usr/share/man/man1/batchcalc.1.gz"
files=$(dpkg-deb --fsys-tarfile "$deb_file" | tar -t | grep -v '/$' | sort)
[[ "$files" == "$expected_files" ]] || fail "the package holds [$files], expected [$expected_files]"
[[ "$(dpkg-deb -f "$deb_file" Version)" == "$version" ]] || fail "the package's version is not $version"
dpkg-deb -f "$deb_file" Depends | grep -q 'libc6' || fail "the package's Depends lacks libc6"
lintian_log=$work/lintian.log
lintian --fail-on error,warning --display-info "$deb_file" > "$lintian_log" 2>&1 ||
  fail "lintian: $(cat "$lintian_log")"
sed -n 's/^/package_test: lintian: /; /: [EWI]: /p' "$lintian_log"
pass "lintian finds no error or warning"
tree=$work/deb
dpkg-deb -x "$deb_file" "$tree"
tool=$tree/usr/bin/batchcalc
[[ "$(printf '12,23,34\n1,0,2\n' | "$tool" 'A+2*(B+3*C)')" == $'262\n13' ]] ||
  fail "the packaged batchcalc does not compute 262 and 13"
[[ "$("$tool" --version)" == "batchcalc $version" ]] || fail "batchcalc --version is not $version"
cmp -s "$tree/usr/share/batchcalc/index.html" "$page" || fail "the packaged page is not BatchCalc-$version.html"
head -n 1 "$tree/usr/share/doc/batchcalc/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the package's copyright file is not in the machine-readable format"
zcat "$tree/usr/share/man/man1/batchcalc.1.gz" | cmp -s - <(sed "s/@PROJECT_VERSION@/$version/" "$manual") ||
  fail "the packaged manual page differs from docs/batchcalc.1 with version $version"
# man shows the product and its version in the header and the footer, not the formatter's "BSD".
shown=$(MANWIDTH=80 man -l "$tree/usr/share/man/man1/batchcalc.1.gz" 2> /dev/null | sed 's/  */ /g')
[[ "$(head -n 1 <<< "$shown")" == "BATCHCALC(1) BatchCalc General Commands Manual BATCHCALC(1)" ]] ||
  fail "the manual page's header reads [$(head -n 1 <<< "$shown")]"
[[ "$(sed '/^$/d' <<< "$shown" | tail -n 1)" == "BatchCalc $version "*" BatchCalc $version" ]] ||
  fail "the manual page's footer reads [$(sed '/^$/d' <<< "$shown" | tail -n 1)]"
zcat "$tree/usr/share/doc/batchcalc/changelog.gz" | head -n 1 | grep -q "^batchcalc ($version)" ||
  fail "the changelog's latest entry is not for $version"
diff <(help_options "$tool") <(manual_options) ||
  fail "the options of --help (<) and of the manual page (>) differ"
pass "the package holds its five files; the packaged batchcalc computes, and its --help agrees with its manual page"

# --- Windows: fresh Wine prefixes on a private X server -----------------------------------------
# Both builds are what a 64-bit and a 32-bit Windows start: their own DLLs only, Windows 7 on.
for bits in 64 32; do
  zip_tree=$work/zip$bits
  unzip -q "$dist/BatchCalc-$version-win$bits.zip" -d "$zip_tree"
  processor=x86_64
  [[ $bits == 64 ]] || processor=i686
  bash "$root/tests/win/imports_test.sh" objdump $processor "$zip_tree/BatchCalc-$version"/*.exe ||
    fail "the programs of the win$bits zip ask Windows for what it may lack"
  for program in "$zip_tree/BatchCalc-$version"/*.exe; do
    ! objdump -h "$program" | grep -q ' \.debug' || fail "${program##*/} of the win$bits zip carries debug sections"
  done
done
pass "the programs of both zips import only Windows 7's own DLLs and carry no debug sections"

source "$root/scripts/wine-env"
# The installer and the win32 zip's programs are 32-bit programs, which 32-bit Wine runs; where
# it cannot start, the installer's script is tested as a 64-bit build of it, made here from the
# zips' files, and the win32 zip's files only as files.
wine32=false
if wine32_runs; then
  wine32=true
  installer=$setup
else
  echo "package_test: NOT RUN: this machine's kernel runs no 32-bit programs, so neither the" \
    "installer nor the win32 zip's programs run under Wine here; the installer's script runs as" \
    "a 64-bit build of it" >&2
  installer=$work/setup64.exe
  makensis -INPUTCHARSET UTF8 -V2 -DTARGET=amd64-unicode "-DVERSION=$version" "-DTITLE=$title" \
    "-DPUBLISHER=$publisher" "-DFILES64=$work/zip64/BatchCalc-$version" \
    "-DFILES32=$work/zip32/BatchCalc-$version" "-DICON=$root/res/batchcalc.ico" \
    "-DOUTFILE=$installer" "$root/packaging/windows/installer.nsi"
fi
# Shortcuts made in the prefix must not become menu entries of this machine's desktop.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe="
# A fresh prefix of a 64-bit (win64) or 32-bit (win32) Windows, the one before it ended.
fresh_prefix() {
  if $own_prefix; then
    wineserver -k 2> /dev/null || true
    wineserver -w 2> /dev/null || true
  fi
  wine_prepare "$work/$1" "$1"
  own_prefix=true
}
xvfb_start
caption_window() { xdotool search --name "^$title\$" 2> /dev/null | head -n 1; }
window_up() { [[ -n "$(caption_window)" ]]; }
# Starts a Windows program that shows the window, waits for it and ends it again.
expect_window() {
  local what=$1
  shift
  ! window_up || fail "$what: a window titled $title is up before the start"
  wine "$@" > /dev/null 2>&1 &
  program_pid=$!
  wait_for 90 window_up || fail "$what: no window titled $title within 90 s"
  wineserver -k 2> /dev/null || true
  wait "$program_pid" 2> /dev/null || true
  program_pid=
  wineserver -w
}
# A folder of the prefix's user, as a Linux path.
user_folder() { winepath -u "$(wine cmd /c echo "%$1%" 2> /dev/null | tr -d '\r')" 2> /dev/null; }
uninstall_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\BatchCalc'
# The uninstall key's values as lines NAME=VALUE (a DWORD in hex), or nothing when it is missing.
uninstall_values() {
  local export_file=$work/uninstall.reg
  rm -f "$export_file"
  wine regedit /E "$(winepath -w "$export_file")" "$uninstall_key" > /dev/null 2>&1 || true
  [[ -f "$export_file" ]] || return 0
  iconv -f UTF-16 -t UTF-8 "$export_file" | python3 -c '
import re, sys
for line in sys.stdin:
    match = re.match(r"\"(.*?)\"=(?:\"(.*)\"|dword:(.*))$", line.rstrip())
    if match:
        text = re.sub(r"\\(.)", r"\1", match[2]) if match[2] is not None else match[3]
        print(f"{match[1]}={text}")'
}

# --- The installer -------------------------------------------------------------------------------
[[ "$(version_record "$setup" ProductVersion)" == "$version" ]] || fail "the installer's version record is not $version"
[[ "$(objdump -f "$setup")" == *"file format pei-i386"* ]] || fail "the installer is not a 32-bit program, which every Windows starts"
# Its pages as a person sees them: the texts it gives its windows up to the licence page, read from
# Wine's trace of window texts (\XXXX escapes for characters beyond ASCII).
fresh_prefix win64
WINEDEBUG=-all,+win wine "$installer" > "$work/installer.log" 2>&1 &
program_pid=$!
licence_text_set() { grep -q '(I)\] ' "$work/installer.log"; }
wait_for 90 licence_text_set || fail "the installer showed no licence page within 90 s"
# Enter accepts the licence; the directory page states the space the 64-bit build needs.
installer_window=$(xdotool search --pid "$program_pid" 2> /dev/null | head -n 1 || true)
[[ -z "$installer_window" ]] || xdotool windowfocus --sync "$installer_window" 2> /dev/null || true
xdotool key Return
space_shown() { grep -q '\\6240\\9700\\7a7a\\95f4' "$work/installer.log"; }
wait_for 90 space_shown || fail "the installer showed no directory page with its space within 90 s"
wineserver -k 2> /dev/null || true
wait "$program_pid" 2> /dev/null || true
program_pid=
wineserver -w
shown=$(grep -o 'L"[^"]*"' "$work/installer.log" | perl -CS -pe 's/\\([0-9a-f]{4})/chr(hex($1))/ge' 2> /dev/null)
grep -qF '请点击 [我接受(I)] 继续安装' <<< "$shown" && grep -qF 'L"我接受(&I)"' <<< "$shown" ||
  fail "the licence page's text does not name its button 我接受(I): $(grep -F '(I)]' <<< "$shown")"
grep -qF "L\"BatchCalc $version\"" <<< "$shown" && ! grep -q 'Nullsoft' <<< "$shown" ||
  fail "the installer's pages do not say BatchCalc $version in place of the installer maker's line"
pass "the installer's licence page names its button as it reads, and its pages say BatchCalc $version"
# The space of the one build it installs (the files of the win64 zip), not of both.
needed=$(grep -o '所需空间[^"]*' <<< "$shown" | head -n 1)
zip_megabytes=$(du -cb "$work/zip64/BatchCalc-$version"/* | tail -n 1 | awk '{ printf "%.1f", $1 / 1048576 }')
python3 -c 'import re, sys
shown = re.search(r"([0-9.]+) ?MB", sys.argv[1])
sys.exit(not shown or abs(float(shown[1]) - float(sys.argv[2])) > 0.15)' "$needed" "$zip_megabytes" ||
  fail "the installer says [$needed], while the 64-bit build it installs takes $zip_megabytes MB"
pass "the installer states the space of the one build it installs: $needed"

# test_installer BITS: in a fresh prefix of that Windows, /S installs the programs of the zip of
# those bits, the shortcut starts the window, and /S uninstalls everything again.
test_installer() {
  local bits=$1
  fresh_prefix "win$bits"
  local zip_tree=$work/zip$bits/BatchCalc-$version
  local programs shortcut
  programs=$(user_folder LOCALAPPDATA)/Programs/BatchCalc
  shortcut="$(user_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/$title.lnk"
  wine "$installer" /S
  wineserver -w
  local installed
  installed=$(cd "$programs" && ls | sort | tr '\n' ' ')
  [[ "$installed" == "BatchCalc.exe BatchCalc.html LICENSE.txt README.txt THIRD-PARTY.txt batchcalc-cli.exe uninstall.exe " ]] ||
    fail "the installer put [$installed] into $programs"
  for file in "$programs"/*; do
    [[ "${file##*/}" == uninstall.exe ]] || cmp -s "$file" "$zip_tree/${file##*/}" ||
      fail "the installed ${file##*/} is not the win$bits zip's"
  done
  [[ -f "$shortcut" ]] || fail "no Start-menu shortcut $shortcut"
  local values program_w size
  values=$(uninstall_values)
  program_w=$(winepath -w "$programs")
  for expected in "DisplayName=$title" "DisplayVersion=$version" "Publisher=$publisher" \
    "DisplayIcon=\"$program_w\\BatchCalc.exe\",0" "UninstallString=\"$program_w\\uninstall.exe\"" \
    "QuietUninstallString=\"$program_w\\uninstall.exe\" /S"; do
    grep -qxF -- "$expected" <<< "$values" || fail "the uninstall key lacks [$expected]: [$values]"
  done
  size=$(sed -n 's/^EstimatedSize=//p' <<< "$values")
  ((16#${size:-0} > 1000)) || fail "the uninstall key's EstimatedSize is [$size] KiB"
  pass "/S installs the win$bits programs, the shortcut and the uninstall key on a $bits-bit Windows"
  expect_window "the installed program, started from its shortcut" start /wait "$(winepath -w "$shortcut")"
  pass "the installed program's window appears when started from the Start-menu shortcut"
  wine "$programs/uninstall.exe" /S
  wineserver -w
  [[ ! -e "$programs" ]] || fail "the uninstaller left $programs: $(ls -A "$programs")"
  [[ ! -e "$shortcut" ]] || fail "the uninstaller left the shortcut"
  [[ -z "$(uninstall_values)" ]] || fail "the uninstaller left the uninstall key"
  pass "/S uninstalls: no program folder, no shortcut, no uninstall key"
}

# --- A zip, unpacked into a folder whose name has spaces and Chinese characters ----------------
# test_zip BITS RUN, in the prefix of that Windows that test_installer left; the programs run
# when RUN is true.
test_zip() {
  local bits=$1 run=$2
  local zip_file=$dist/BatchCalc-$version-win$bits.zip
  local folder=BatchCalc-$version
  local listing
  listing=$(unzip -Z1 "$zip_file" | sort | tr '\n' ' ')
  [[ "$listing" == "$folder/ $folder/BatchCalc.exe $folder/BatchCalc.html $folder/LICENSE.txt $folder/README.txt $folder/THIRD-PARTY.txt $folder/batchcalc-cli.exe " ]] ||
    fail "the win$bits zip holds [$listing]"
  local unpacked="$work/下载 的 文件/批量 计算 $bits"
  mkdir -p "$unpacked"
  unzip -q "$zip_file" -d "$unpacked"
  local program_dir=$unpacked/$folder
  local readme=$program_dir/README.txt
  [[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" == efbbbf ]] || fail "README.txt does not start with a byte order mark"
  (($(grep -c $'\r$' "$readme") == $(wc -l < "$readme"))) || fail "README.txt has lines without CR LF"
  grep -q "$version" "$readme" || fail "README.txt does not name version $version"
  for notice in "$root"/packaging/notices/*.txt; do
    grep -qF "$(head -n 1 "$notice")" "$program_dir/THIRD-PARTY.txt" ||
      fail "THIRD-PARTY.txt lacks the notice ${notice##*/}"
  done
  cmp -s <(tr -d '\r' < "$program_dir/LICENSE.txt") "$root/LICENSE" || fail "LICENSE.txt is not the licence"
  cmp -s "$program_dir/BatchCalc.html" "$page" || fail "the zip's BatchCalc.html is not BatchCalc-$version.html"
  for program in BatchCalc.exe batchcalc-cli.exe; do
    for field in FileVersion ProductVersion; do
      [[ "$(version_record "$program_dir/$program" $field)" == "$version" ]] ||
        fail "the $field of $program's version record is not $version"
    done
    [[ "$(version_record "$program_dir/$program" OriginalFilename)" == "$program" ]] ||
      fail "the version record of $program names another file"
    [[ "$(version_record "$program_dir/$program" LegalCopyright)" == "$(grep -m 1 '^Copyright ' "$root/LICENSE")" ]] ||
      fail "the LegalCopyright of $program's version record is not the licence's holder"
  done
  # Every notice under the same rule and heading, which names the files that carry it.
  tr -d '\r' < "$program_dir/THIRD-PARTY.txt" | awk -v notices="$(ls "$root"/packaging/notices/*.txt | wc -l)" '
    /^=+$/ { rules++; if (rules % 2 == 1) { getline heading; if (heading !~ /^Carried by (BatchCalc\.exe|batchcalc-cli\.exe|BatchCalc\.html)/) bad = bad " [" heading "]"; entries++ } }
    END { if (bad != "" || rules != 2 * entries || entries < notices) { print "entries " entries ", rules " rules ":" bad; exit 1 } }' ||
    fail "THIRD-PARTY.txt does not give every notice the same rule and heading"
  pass "the win$bits zip holds its files with their version records"
  $run || return 0
  local cli=$program_dir/batchcalc-cli.exe
  [[ "$(printf '12,23,34\r\n' | wine "$cli" 'A+2*(B+3*C)' | tr -d '\r')" == 262 ]] ||
    fail "batchcalc-cli.exe does not compute 262 from standard input"
  printf '1,2\r\n5,0\r\n' > "$program_dir/数据 行.csv"
  [[ "$(cd "$program_dir" && wine "$cli" -v 'A/B' '数据 行.csv' 2>&1 | tr -d '\r')" == $'0.5\nerror\n数据 行.csv:2: 被0除错误' ]] ||
    fail "batchcalc-cli.exe does not compute the rows of a file with a Chinese name"
  [[ "$(wine "$cli" --version | tr -d '\r')" == "batchcalc-cli $version" ]] || fail "batchcalc-cli.exe --version does not say batchcalc-cli $version"
  # batchcalc alone would start the window: the help and README.txt both say batchcalc-cli.
  diff <(wine "$cli" --help | tr -d '\r' | sed -n '/^usage: /,/^$/p' | sed 's/^usage: //; s/^ *//; /^$/d') \
    <(tr -d '\r' < "$readme" | sed -n 's/^    \(batchcalc-cli \[OPTIONS\]\)/\1/p') ||
    fail "the usage lines of batchcalc-cli.exe --help (<) and of README.txt (>) differ"
  pass "the win$bits zip's batchcalc-cli.exe computes rows from standard input and from a file in $unpacked"
  expect_window "BatchCalc.exe from the unpacked zip" "$program_dir/BatchCalc.exe"
  pass "the win$bits zip's BatchCalc.exe's window appears when started from $unpacked"
}

test_installer 64
test_zip 64 true
if $wine32; then
  test_installer 32
  test_zip 32 true
else
  test_zip 32 false
fi

pass "passed in $((SECONDS - started)) s"
