#!/usr/bin/env bash
# The rooms' layering: calc/ includes only calc/, batch/ only calc/ and batch/, and neither
# includes a platform header (any header with ".h" but those of the number libraries fast_float
# and {fmt}); cli/ includes nothing of win/.
# usage: layering_test.sh SOURCE_DIR
set -u
cd "$1" || exit 1
failures=0

# check ROOM ALLOWED_FOLDERS: each quoted include of the room's files must name a file in one of
# ALLOWED_FOLDERS (a space-separated list), and no angled one a platform header.
check() {
  local room=$1 allowed=$2
  local file line name folder
  while IFS=: read -r file line name; do
    case $name in
      \"*)
        folder=${name//\"/}
        folder=${folder%%/*}
        [[ " $allowed " == *" $folder "* ]] && continue
        ;;
      \<*)
        [[ $name != *.h\> || $name == \<fast_float/* || $name == \<fmt/* ]] && continue
        ;;
    esac
    failures=$((failures + 1))
    echo "FAIL $file:$line: $room/ may not include $name"
  done < <(grep -Hn -r --include='*.cpp' --include='*.h' -E '^[[:space:]]*#[[:space:]]*include' "$room" |
    sed -E 's/^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1:\2:\3/')
}

check calc "calc"
check batch "calc batch"
if grep -Hn -r --include='*.cpp' --include='*.h' -E '#[[:space:]]*include[[:space:]]*["<]win/' cli; then
  failures=$((failures + 1))
  echo "FAIL cli/ may not include a file of win/"
fi

[ "$failures" -eq 0 ] && echo "the layering holds"
exit $((failures > 0))
