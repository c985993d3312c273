#!/usr/bin/env bash
# Installs the Debian package of dist/ with apt as a user would, uses what it installed, then
# removes and purges it and checks that nothing it installed is left. Needs root (or sudo) and a
# system where batchcalc is not installed otherwise; CI is such a system.
# usage: tests/package/apt_test.sh [DIST_DIR]   (default: dist)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(cd "${1:-$root/dist}" && pwd)
# The version that scripts/package's build wrote.
source "$root/build-release/packaging/release.env"
deb_file=$dist/batchcalc_${version}_$(dpkg --print-architecture).deb
fail() {
  echo "apt_test: FAILED: $*" >&2
  exit 1
}
pass() { echo "apt_test: $*"; }
sudo=()
[[ "$(id -u)" -eq 0 ]] || sudo=(sudo)
# apt waits for another apt or dpkg that holds the lock, as long as it takes to install a system.
apt() {
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=1800 -y -qq "$@"
}
status() { dpkg-query -W -f='${db:Status-Status}' batchcalc 2> /dev/null || true; }

[[ -f "$deb_file" ]] || fail "$deb_file is missing: run scripts/package"
[[ "$(status)" =~ ^(not-installed|config-files)?$ ]] ||
  fail "batchcalc is installed already ($(status)); this test installs and removes it"
command -v man > /dev/null || fail "man is missing (scripts/setup installs man-db)"

apt install "$deb_file" > /dev/null
[[ "$(status)" == installed ]] || fail "apt-get install left batchcalc [$(status)]"
# Every path the package brought, folders with their files, to look for after the purge.
mapfile -t paths < <(dpkg-query -L batchcalc | grep -v '^/\.$')
[[ " ${paths[*]} " == *" /usr/bin/batchcalc "* ]] || fail "dpkg -L lists no /usr/bin/batchcalc: ${paths[*]}"
tool=$(PATH=/usr/local/bin:/usr/bin:/bin command -v batchcalc) || fail "batchcalc is not on the PATH"
[[ "$tool" == /usr/bin/batchcalc ]] || fail "the PATH finds batchcalc at $tool"
[[ "$(printf '12,23,34\n1,0,2\n' | batchcalc 'A+2*(B+3*C)')" == $'262\n13' ]] ||
  fail "the installed batchcalc does not compute 262 and 13"
[[ "$(batchcalc --version)" == "batchcalc $version" ]] || fail "the installed batchcalc is not $version"
manual=$(man -w batchcalc) || fail "man -w finds no manual page of batchcalc"
[[ "$manual" == /usr/share/man/man1/batchcalc.1.gz ]] || fail "man -w finds $manual"
[[ "$(man batchcalc 2> /dev/null)" == *batchcalc* ]] || fail "man cannot show the manual page"
[[ -f /usr/share/batchcalc/index.html ]] || fail "no page in /usr/share/batchcalc"
pass "apt-get install ./${deb_file##*/}: batchcalc from the PATH computes, man -w finds $manual"

apt remove batchcalc > /dev/null
[[ ! -e /usr/bin/batchcalc ]] || fail "apt-get remove left /usr/bin/batchcalc"
# A package without configuration files leaves nothing to purge: dpkg forgets it on removal, and
# apt-get purge would not find it.
if [[ -n "$(status)" && "$(status)" != not-installed ]]; then apt purge batchcalc > /dev/null; fi
[[ "$(status)" =~ ^(not-installed)?$ ]] || fail "apt-get purge left batchcalc [$(status)]"
# What the package brought is gone, but for the folders other packages share.
for path in "${paths[@]}"; do
  if [[ -e "$path" && ! ( -d "$path" && -n "$(dpkg-query -S "$path" 2> /dev/null)" ) ]]; then
    fail "apt-get purge left $path"
  fi
done
man -w batchcalc > /dev/null 2>&1 && fail "man -w still finds a manual page of batchcalc"
pass "apt-get remove and purge leave none of its ${#paths[@]} paths, and dpkg knows batchcalc no more"
