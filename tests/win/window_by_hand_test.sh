#!/usr/bin/env bash
# Drives the real BatchCalc.exe as a person would: under Wine, on an X server of its own, with
# nothing but X input (clicks at client coordinates, typing, keys) and the X clipboard. Every check
# reads what a person could see or paste elsewhere: a box's text is selected and copied, the
# results are copied with the program's own button.
# usage: tests/win/window_by_hand_test.sh [BUILD_DIR [win64|win32 [PUT_CLIPBOARD]]]
#   (default: build-win win64 BUILD_DIR/tests/win/put_clipboard.exe)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-win}" && pwd)
arch=${2:-win64}
put_clipboard_program=${3:-$build/tests/win/put_clipboard.exe}
program=$build/BatchCalc.exe
[[ -f "$program" ]] || { echo "window_by_hand: $program is missing; build the windows preset" >&2; exit 1; }
for tool in xdotool xclip setxkbmap xkbcomp; do
  command -v "$tool" > /dev/null || { echo "window_by_hand: $tool is missing (scripts/setup all)" >&2; exit 1; }
done

source "$root/scripts/wine-env"
wine_prepare "$build" "$arch"
# How long any wait may last, in seconds. A loaded machine runs Wine and the program slowly; a wait
# ends as soon as what it waits for is there, so only a failure takes this long.
limit=180
# Processes of an earlier run in this prefix, such as the window tests', are bound to another X
# display, Wine's clipboard bridge among them: they must be gone before the program starts here.
wineserver -k 2> /dev/null || true
wineserver -w 2> /dev/null || true
xvfb_start
# The keyboard types × ÷ − too, as a Chinese keyboard's input method gives them: with AltGr (the
# right Alt key), x is ×, Shift+d is ÷ and m is −. Set before Wine reads the keyboard. Without
# keys of their own, xdotool would bind each to a spare key for a moment, and a busy Wine may read
# the key after the binding is gone.
setxkbmap -layout us -option lv3:ralt_switch -option misc:typo ||
  { echo "window_by_hand: setxkbmap could not set the keyboard" >&2; exit 1; }
keyboard_map=$(xkbcomp -xkb "$DISPLAY" - 2> /dev/null)
for sign in multiply division U2212; do
  [[ "$keyboard_map" == *" $sign"[,\ ]* ]] ||
    { echo "window_by_hand: the keyboard has no key for $sign" >&2; exit 1; }
done
started=$SECONDS
work=$(mktemp -d)
program_pid=
desktop_pid=
caption_spy_pid=

finish() {
  # Only the processes this test started: the program, the Wine desktop it runs on and the
  # caption's reader.
  for pid in $program_pid $desktop_pid $caption_spy_pid; do kill -9 "$pid" 2> /dev/null || true; done
  xvfb_stop
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "window_by_hand: FAILED: $*" >&2
  exit 1
}

# --- The program on a Wine desktop -------------------------------------------------------------
# Wine's own desktop window manages the program's windows as Windows does: frames, activation,
# the keyboard focus and the modal error box. The msgbox trace records the text of each error box,
# which a person reads off the screen.
WINEDEBUG=-all,+msgbox wine explorer /desktop=ByHand,1000x700 "$program" > "$work/wine.log" 2>&1 &
caption="Zarvik批量公式计算器"
main=
find_main() { main=$(xdotool search --name "^$caption\$" 2> /dev/null | head -n 1) && [[ -n "$main" ]]; }
wait_for "$limit" find_main || fail "the main window did not appear within $limit s"
program_pid=$(xdotool getwindowpid "$main")
desktop_pid=$(xdotool getwindowpid "$(xdotool search --name '^ByHand - Wine desktop$' | head -n 1)") || true
echo "window_by_hand: the window is up after $((SECONDS - started)) s"

# The desktop draws the frame: the client area sits inside the border, under the caption.
eval "$(xdotool getwindowgeometry --shell "$main")"
border=$(((WIDTH - 715) / 2))
client_left=$border
client_top=$((HEIGHT - 450 - border))
((border >= 0 && client_top > 0)) || fail "unexpected frame size ${WIDTH}x$HEIGHT"

# Client coordinates of the controls: a point inside each.
declare -A at=(
  [mmo1]="100 100" [mmo2]="560 100" [btn1]="144 288" [btn2]="567 288"
  [edt1]="300 323" [btn3]="344 358" [mmo3]="300 420" [mmo1_top_line]="100 38"
)

click() {
  local x y
  read -r x y <<< "${at[$1]}"
  xdotool mousemove --sync --window "$main" $((client_left + x)) $((client_top + y)) click 1
  sleep 0.1
}
keys() { xdotool key --delay 40 "$@"; }
type_text() { xdotool type --delay 30 "$1"; }

# The X clipboard, line breaks as X programs see them.
# A read whose owner does not answer gives up after a while, so that the wait around it tries again.
clipboard() { timeout 30 xclip -selection clipboard -o 2> /dev/null | tr -d '\r'; }
clipboard_holds() { [[ "$(clipboard)" == "$1" ]]; }
# Puts text on the X clipboard and waits until it is served.
set_clipboard() {
  printf '%s' "$1" | xclip -selection clipboard -i 2> /dev/null
  wait_for "$limit" clipboard_holds "$1" || fail "the X clipboard does not take [$1]"
}
sentinel="<not copied>"
clipboard_changed() { [[ "$(clipboard)" != "$sentinel" ]]; }

# The whole text of a box that takes typing, into box_text: a marker of this read's own typed at
# its end shows that this copy has reached the X clipboard even when the box is empty (and keeps
# the text's final line breaks); it is taken away again. The clipboard is not touched before the
# copy: a paste that the program has not handled yet still finds what the test put there.
reads=0
box_text=
read_box() {
  reads=$((reads + 1))
  local marker="#$reads" k
  click "$1"
  keys ctrl+End
  type_text "$marker"
  keys ctrl+Home shift+ctrl+End ctrl+c
  copied() { [[ "$(clipboard)" == *"$marker" ]]; }
  wait_for "$limit" copied || fail "could not copy the text of $1"
  keys ctrl+End
  for ((k = 0; k < ${#marker}; k++)); do keys BackSpace; done
  box_text=$(clipboard)
  box_text=${box_text%"$marker"}
}

expect_box() {
  read_box "$1"
  [[ "$box_text" == "$2" ]] || fail "$3: $1 holds [$box_text], expected [$2]"
}

alive() { kill -0 "$program_pid" 2> /dev/null && xdotool search --name "^$caption\$" > /dev/null 2>&1; }

# Wine activates the window and starts its clipboard bridge lazily: the first copy may take long.
read_box mmo1
[[ -z "$box_text" ]] || fail "mmo1 is not empty at start: [$box_text]"

# --- Rows, a lower-case formula, the batch run and the copy ------------------------------------
click mmo1
type_text "1,2"
keys Return
type_text "3,4"
keys Return
type_text "10,0.5"
click edt1
type_text "a*b+1"
expect_box mmo1 $'1,2\n3,4\n10,0.5' "typed rows"
expect_box edt1 "A*B+1" "the formula box shows capitals"
click btn3
set_clipboard "$sentinel"
click btn2
wait_for "$limit" clipboard_changed || fail "复制结果 put nothing on the clipboard"
[[ "$(clipboard)" == $'3\n13\n6' ]] || fail "复制结果 copied [$(clipboard)], expected the results 3, 13, 6"
echo "window_by_hand: typed rows, formula, 批量计算 and 复制结果 work"


# --- Esc everywhere, Enter in every box -------------------------------------------------------
# The output box gets a line of the user's own, which a batch run would replace; a paste would
# replace the rows with the clipboard's 9,9; a copy would replace the 9,9 on the clipboard.
click mmo2
keys ctrl+End
type_text "keep"
set_clipboard "9,9"
click mmo1
# Tab order: mmo1, mmo2, btn1, btn2, edt1, mmo3, btn3. Tab selects a box's text; ctrl+End puts
# the caret after it, so Enter adds a line instead of replacing the text.
declare -A is_box=([mmo1]=1 [mmo2]=1 [edt1]=1 [mmo3]=1)
for control in mmo1 mmo2 btn1 btn2 edt1 mmo3 btn3; do
  keys Escape
  [[ -n "${is_box[$control]:-}" ]] && keys ctrl+End Return Escape
  alive || fail "Esc or Enter in $control closed the program"
  keys Tab
done
[[ "$(clipboard)" == "9,9" ]] || fail "Esc or Enter copied something: the clipboard holds [$(clipboard)]"
expect_box mmo1 $'1,2\n3,4\n10,0.5\n' "after Esc and Enter (Enter adds one line)"
expect_box mmo2 $'3\n13\n6\nkeep\n' "after Esc and Enter (no batch run, Enter adds one line)"
expect_box edt1 "A*B+1" "after Esc and Enter"
# The copies above were handled after the keys, and a close request that a box posted would have
# been handled before them: the program must still stand.
alive || fail "the program ended after Esc and Enter"
echo "window_by_hand: Esc and Enter in the boxes keep the window and the rows"

# --- Enter on a button presses it ------------------------------------------------------------
# From the input box two Tabs reach 粘贴数据 and six 批量计算; from there three Shift+Tabs reach
# 复制结果. Only keys move the focus and press the buttons here.
set_clipboard "9,9"
click mmo1
keys Tab Tab Return
expect_box mmo1 "9,9" "Enter on 粘贴数据"
keys Tab Tab Tab Tab Tab Tab Return
set_clipboard "$sentinel"
keys shift+Tab shift+Tab shift+Tab Return
wait_for "$limit" clipboard_changed || fail "Enter on 复制结果 put nothing on the clipboard"
[[ "$(clipboard)" == "82" ]] || fail "Enter on 批量计算, then 复制结果 copied [$(clipboard)], expected 82"
echo "window_by_hand: Enter on 粘贴数据, 批量计算 and 复制结果 presses them"

# --- 粘贴数据 with text and with an empty clipboard ----------------------------------------------
set_clipboard $'7,8\n9,10'
click btn1
expect_box mmo1 $'7,8\n9,10' "粘贴数据 with rows on the clipboard"
# An empty clipboard: its owner goes away and leaves no text behind.
xclip -selection clipboard -quiet -i <<< "5,5" > /dev/null 2>&1 &
owner=$!
wait_for "$limit" clipboard_holds "5,5" || fail "the X clipboard does not take [5,5]"
kill "$owner"
wait "$owner" 2> /dev/null || true
wait_for "$limit" clipboard_holds "" || fail "the X clipboard still holds text after its owner ended"
click btn1
expect_box mmo1 "" "粘贴数据 with an empty clipboard"
echo "window_by_hand: 粘贴数据 replaces the rows, or empties the box"

# --- Rows from programs that break lines with LF or CR alone ----------------------------------
# X text reaches Windows programs with CR LF: a Windows program of the test's own puts the exact
# text on the clipboard, as such programs do.
put_clipboard() {
  printf '%s' "$1" > "$work/clipboard.txt"
  wine "$put_clipboard_program" "$(winepath -w "$work/clipboard.txt" 2> /dev/null)" ||
    fail "could not put [$1] on the clipboard"
}
# The results of the rows in the input box with the formula A+B, as 复制结果 copies them.
results_of_rows() {
  click edt1
  keys ctrl+Home shift+ctrl+End
  type_text "a+b"
  click btn3
  set_clipboard "$sentinel"
  click btn2
  wait_for "$limit" clipboard_changed || fail "复制结果 put nothing on the clipboard"
  results=$(clipboard)
}
# Without the mend the run stops at the field 2\n3, and its error box keeps 复制结果 from copying.
put_clipboard $'1,2\n3,4\r5,6'
click btn1
results_of_rows
[[ "$results" == $'3\n7\n11' ]] || fail "the rows broken by LF and CR give [$results], not 3, 7 and 11"
# Ctrl+V puts such rows in at the caret, each on a line of its own.
put_clipboard $'7,8\n9,10'
click mmo1
keys ctrl+End Return ctrl+v
results_of_rows
[[ "$results" == $'3\n7\n11\n15\n19' ]] || fail "Ctrl+V of LF rows gives the results [$results], not 3 to 19"
echo "window_by_hand: rows broken by LF or CR alone paste one to a line and compute, by 粘贴数据 and Ctrl+V"

# --- 粘贴数据 can be undone --------------------------------------------------------------------
# Nothing is typed in between, as reading the box would: the undo is of the paste.
set_clipboard "9,9"
click btn1
click mmo1
keys ctrl+z
expect_box mmo1 $'1,2\n3,4\n5,6\n7,8\n9,10' "Ctrl+Z after 粘贴数据"
echo "window_by_hand: Ctrl+Z after 粘贴数据 brings back the rows the box held"

# --- × ÷ − as a Chinese keyboard types them --------------------------------------------------
# 1×2−1÷2 and 3×4−3÷4; were the signs dropped, the rows' digits would run together.
set_clipboard $'1,2\n3,4'
click btn1
click edt1
keys ctrl+Home shift+ctrl+End
type_text "a×b−a÷b"
expect_box edt1 "A×B−A÷B" "the formula box keeps × ÷ −"
click btn3
set_clipboard "$sentinel"
click btn2
wait_for "$limit" clipboard_changed || fail "复制结果 put nothing on the clipboard"
[[ "$(clipboard)" == $'1.5\n11.25' ]] || fail "A×B−A÷B copied [$(clipboard)], expected the results 1.5 and 11.25"
echo "window_by_hand: × ÷ − compute as * / -"

# --- A bad field: the error box, then the lines before the bad row, and the row selected -------
# Row 150 of 300 is bad; the paste leaves the box scrolled to its end.
bad_row=150
rows=$(for ((k = 1; k <= 300; k++)); do
  if ((k == bad_row)); then echo "abc,5"; else echo "$k,1"; fi
done)
set_clipboard "$rows"
click btn1
click edt1
keys ctrl+Home shift+ctrl+End
type_text "a+b"
click btn3
error_box=
find_error_box() {
  local window
  for window in $(xdotool search --onlyvisible --name '^Batchcalc$' 2> /dev/null); do
    # The task-bar entry has the same title and no size.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if ((WIDTH > 1)); then
      error_box=$window
      return 0
    fi
  done
  return 1
}
wait_for "$limit" find_error_box || fail "no visible window titled Batchcalc after a bad field"
message="'abc' is not a valid floating point value."
shown_message() { grep -qF "MSGBOX_OnInit L\"$message\"" "$work/wine.log"; }
wait_for "$limit" shown_message || fail "the error box does not say [$message]: $(grep -h msgbox "$work/wine.log")"
# Its OK button is centred near its bottom edge.
eval "$(xdotool getwindowgeometry --shell "$error_box")"
xdotool mousemove --sync --window "$error_box" $((WIDTH / 2)) $((HEIGHT - 22)) click 1
box_gone() { ! xdotool search --onlyvisible --name '^Batchcalc$' 2> /dev/null | grep -qx "$error_box"; }
wait_for "$limit" box_gone || fail "the error box stayed after a click on its OK button"
# The input box has the focus with the bad row selected: Ctrl+C copies that row.
set_clipboard "$sentinel"
keys ctrl+c
wait_for "$limit" clipboard_changed || fail "after the error box Ctrl+C copied nothing: no selection in focus"
[[ "$(clipboard)" == "abc,5" ]] || fail "after the error box the selection is [$(clipboard)], expected the row abc,5"
# The row is in view: the line at the box's top is at most a box's height (13 lines) above it.
set_clipboard "$sentinel"
click mmo1_top_line
keys Home shift+End ctrl+c
wait_for "$limit" clipboard_changed || fail "could not copy the input box's top line"
top_line=$(clipboard)
top=${top_line%%,*}
[[ "$top_line" == "abc,5" ]] && top=$bad_row
[[ "$top" =~ ^[0-9]+$ ]] && ((top <= bad_row && top > bad_row - 14)) ||
  fail "the input box shows [$top_line] at its top, so row $bad_row (abc,5) is out of view"
set_clipboard "$sentinel"
click btn2
wait_for "$limit" clipboard_changed || fail "复制结果 put nothing on the clipboard after the error"
[[ "$(clipboard)" == "$(seq 2 "$bad_row")" ]] ||
  fail "after the error the output box holds [$(clipboard | head -c 80)...], expected 2 to $bad_row"
read_box mmo1
[[ "$box_text" == "$rows" ]] || fail "the error changed the input box's rows"
echo "window_by_hand: a bad field shows the error box, keeps the lines before it and shows its row"

# --- A field of 100,000 digits: an error box of an ordinary size ------------------------------
long_field=$(head -c 100000 /dev/zero | tr '\0' 9)x
put_clipboard "1,2"$'\n'"$long_field"
click btn1
click btn3
wait_for "$limit" find_error_box || fail "no visible window titled Batchcalc after a field of 100,000 digits"
quoted="(the first 200 of 100001 characters) is not a valid floating point value."
long_message() { grep -aF "MSGBOX_OnInit" "$work/wine.log" | grep -qF "$quoted"; }
wait_for "$limit" long_message || fail "the error box does not say [$quoted]"
eval "$(xdotool getwindowgeometry --shell "$error_box")"
((WIDTH <= 1000 && HEIGHT <= 700)) || fail "the error box is ${WIDTH}x$HEIGHT, larger than the 1000x700 desktop"
xdotool mousemove --sync --window "$error_box" $((WIDTH / 2)) $((HEIGHT - 22)) click 1
wait_for "$limit" box_gone || fail "the error box of the long field stayed after a click on its OK button"
echo "window_by_hand: a field of 100,000 digits is quoted by its first 200 in a ${WIDTH}x$HEIGHT box"

# --- 。 as a Chinese input method types the full stop ------------------------------------------
# The input method's 。 is the point: were it left out, 1 and 5 would close up and give 30.
click mmo1
keys ctrl+Home shift+ctrl+End
type_text "2"
set_clipboard "a*1。5"
click edt1
keys ctrl+Home shift+ctrl+End ctrl+v
expect_box edt1 "A*1。5" "the formula box keeps 。"
click btn3
set_clipboard "$sentinel"
click btn2
wait_for "$limit" clipboard_changed || fail "复制结果 put nothing on the clipboard"
[[ "$(clipboard)" == "3" ]] || fail "A*1。5 over the row 2 copied [$(clipboard)], expected 3"
echo "window_by_hand: 。 in the formula is the decimal point"

# --- Keys and clicks while the window works ---------------------------------------------------
# Every caption the window shows, a line each as it changes: also one shown for a moment.
busy_caption="$caption - 正在处理…"
captions=$work/captions
: > "$captions"
LC_ALL=C.UTF-8 xprop -spy -id "$main" _NET_WM_NAME > "$captions" 2>&1 &
caption_spy_pid=$!
spied() { grep -qF "\"$caption\"" "$captions"; }
wait_for "$limit" spied || fail "the caption cannot be read: $(cat "$captions")"
works_seen() { grep -cF "\"$busy_caption\"" "$captions"; }
working() { [[ "$(tail -n 1 "$captions")" == *"\"$busy_caption\"" ]]; }
# Whether the window's work number $1, counted from here, has begun, or has ended.
work_began() { (($(works_seen) >= $1)); }
work_ended() { work_began "$1" && ! working; }
click edt1
keys ctrl+Home shift+ctrl+End
type_text "a-b"
rows=$(seq 1 300000 | sed 's/$/,2/')
set_clipboard "$rows"
click btn1
wait_for "$limit" work_began 1 || fail "粘贴数据 of 300,000 rows never said 正在处理…"
# Aimed at the formula box, they are handled there once the paste is done, in the order they
# came; in the input box, Ctrl+A and the typing would replace every row.
click edt1
keys ctrl+a
type_text "a+b"
working || fail "the paste of 300,000 rows ended before the typing did: nothing was typed during the work"
wait_for "$limit" work_ended 1 || fail "the paste of 300,000 rows did not end within $limit s"
# The first click once the caption is back counts.
click btn3
wait_for "$limit" work_began 2 || fail "the first click on 批量计算 after the paste started no run"
wait_for "$limit" work_ended 2 || fail "批量计算 over 300,000 rows did not end within $limit s"
set_clipboard "$sentinel"
click btn2
wait_for "$limit" clipboard_changed || fail "复制结果 put nothing on the clipboard after the run"
[[ "$(clipboard)" == "$(seq 3 300002)" ]] ||
  fail "批量计算 after the paste gave [$(clipboard | head -c 80)...], expected A+B of every row"
expect_box edt1 "A+B" "typing during the paste"
read_box mmo1
[[ "$box_text" == "$rows" ]] || fail "typing during the paste changed the rows"
echo "window_by_hand: keys typed during a paste reach the box they were aimed at; the first click after it counts"

# --- Alt+F4 ends the program -------------------------------------------------------------------
click mmo1
keys alt+F4
ended() { ! kill -0 "$program_pid" 2> /dev/null; }
wait_for "$limit" ended || fail "the program still runs $limit s after Alt+F4"
program_pid=
echo "window_by_hand: Alt+F4 ends the program; passed in $((SECONDS - started)) s"
