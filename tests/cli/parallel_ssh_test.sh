#!/usr/bin/env bash
# The README's recipe for other machines, run as the README and the manual page show it: GNU
# parallel sends batchcalc along to each machine with --basefile and runs pieces of a file there
# through ssh; a piece that a machine does not finish is computed again on another. The machines
# host1 and host2 each have an sshd of the test's own, with keys made for the test: in a network
# namespace of its own with an address of its own (and a home folder of its own) where the system
# allows it, else at a port of its own on 127.0.0.1. ssh finds them through a configuration file
# that parallel's ssh command names, with the README's settings for a machine that stops
# answering, in seconds instead of tens of seconds. The cases: both up; a field that cannot be
# read; host2 down from the start; host2 lost while a piece runs on it; host2 no longer answering
# while a piece runs on it; both lost with this machine not in the list; the same with each piece
# in a file of its own, then finished with --resume-failed.
# usage: parallel_ssh_test.sh BATCHCALC
set -u
tool=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
sshd=/usr/sbin/sshd
for program in parallel ssh ssh-keygen rsync "$sshd"; do
  command -v "$program" > /dev/null ||
    { echo "FAIL: $program is not installed (scripts/setup installs it)"; exit 1; }
done
work=$(mktemp -d)
hosts=(host1 host2)
declare -A sshd_pid address port namespace
finish() {
  local host
  for host in "${hosts[@]}"; do
    [ -n "${sshd_pid[$host]:-}" ] && lose "$host"
    [ -n "${namespace[$host]:-}" ] && ip netns del "${namespace[$host]}"
  done
  # A lost machine leaves its copy behind, in the user's home folder when the hosts share it.
  [ -n "${copy_left:-}" ] && rm -f "$copy_left"
  rm -rf "$work"
}
trap finish EXIT
cd "$work" || exit 1
failures=0
fail() {
  failures=$((failures + 1))
  echo "FAIL $*"
}

# The recipe, taken from the README: the lines from `cp "$(command -v batchcalc)" .` to the one
# that ends in `pieces.log >&2`, without the indent, the prompt and the manual page's escape of
# the backslash. The manual page must show the same.
shown_recipe() {
  sed -n '/cp "\$(command -v batchcalc)" \.$/,/pieces\.log >&2$/p' "$1" |
    sed 's/^ *\(\$ \)\?//; s/\\e/\\/g'
}
recipe=$(shown_recipe "$root/README.md")
[ "$(printf '%s\n' "$recipe" | wc -l)" -ge 3 ] || { echo "FAIL: no recipe in README.md"; exit 1; }
[ "$(shown_recipe "$root/docs/batchcalc.1")" = "$recipe" ] ||
  fail "docs/batchcalc.1 does not show README.md's recipe: [$(shown_recipe "$root/docs/batchcalc.1")]"
# The same without this machine (`1/:`), for the case where every other machine is lost.
others_only=${recipe/,1\/:/}
[ "$others_only" != "$recipe" ] || fail "the recipe has no ,1/: for this machine: [$recipe]"
# The README's form that keeps each piece in a file of its own, and the line that joins them.
resumable=$(sed -n '/^ *parallel .*--results /,/< rows\.csv$/p' "$root/README.md" | sed 's/^ *//')
resumable=${resumable/,1\/:/}
join_pieces=$(sed -n 's/^ *\(ls pieces .*> results\.txt\)$/\1/p' "$root/README.md")
[ -n "$resumable" ] && [ -n "$join_pieces" ] ||
  fail "README.md shows no form that keeps each piece: [$resumable] [$join_pieces]"

# --- host1 and host2 ----------------------------------------------------------------------------
user=$(id -un)
home=$(getent passwd "$user" | cut -d: -f6)
# Another run of this test on the machine takes the same addresses, or the same home folder.
exec 9< "$home"
flock -w 3600 9 || { echo "FAIL: another run of this test held $home for an hour"; exit 1; }
ssh-keygen -q -t ed25519 -N '' -C batchcalc-test-host -f host_key || exit 1
ssh-keygen -q -t ed25519 -N '' -C batchcalc-test-user -f user_key || exit 1
cp user_key.pub authorized_keys
# sshd run by root keeps its unprivileged half in this empty folder, which a fresh system may lack.
if [ "$(id -u)" -eq 0 ]; then mkdir -p /run/sshd; fi
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# In a namespace, host N is 198.18.N.2 (a range kept for tests of networks), joined to this
# machine's 198.18.N.1 by a pair of virtual interfaces.
namespaces_allowed() {
  local probe=batchcalc-test-$$
  ip netns add "$probe" 2> /dev/null || return 1
  ip netns exec "$probe" unshare --mount true 2> /dev/null
  local status=$?
  ip netns del "$probe"
  return $status
}
if command -v ip > /dev/null && command -v unshare > /dev/null && namespaces_allowed; then
  mode=namespaces
else
  mode=loopback
fi
number=0
for host in "${hosts[@]}"; do
  number=$((number + 1))
  mkdir -p "$host/home"
  if [ "$mode" = namespaces ]; then
    namespace[$host]=batchcalc-$$-$host
    link=bc$$h$number
    ip netns add "${namespace[$host]}" &&
      ip link add "$link" type veth peer name eth0 netns "${namespace[$host]}" &&
      ip addr add "198.18.$number.1/24" dev "$link" && ip link set "$link" up &&
      ip -n "${namespace[$host]}" addr add "198.18.$number.2/24" dev eth0 &&
      ip -n "${namespace[$host]}" link set eth0 up ||
      { echo "FAIL: no network namespace for $host"; exit 1; }
    address[$host]=198.18.$number.2
    port[$host]=22
  else
    address[$host]=127.0.0.1
    port[$host]=$(free_port)
  fi
  cat > "$host/sshd_config" << CONFIG
ListenAddress ${address[$host]}
Port ${port[$host]}
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile none
AuthenticationMethods publickey
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
UsePAM no
StrictModes no
LogLevel VERBOSE
CONFIG
  cat >> ssh_config << CONFIG
Host $host
  HostName ${address[$host]}
  Port ${port[$host]}
CONFIG
done
cat >> ssh_config << CONFIG
Host host1 host2
  User $user
  IdentityFile $work/user_key
  IdentitiesOnly yes
  HostKeyAlias batchcalc-test-host
  UserKnownHostsFile $work/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
  BatchMode yes
  LogLevel ERROR
  ServerAliveInterval 1
  ServerAliveCountMax 2
  ConnectTimeout 2
CONFIG
echo "batchcalc-test-host $(cut -d' ' -f1,2 host_key.pub)" > known_hosts
export PARALLEL_SSH="ssh -F $work/ssh_config"

# start HOST: its sshd, listening. In a namespace the home folder is one of the host's own, as on
# another machine.
start() {
  local host=$1 log=$work/$1/sshd.log
  rm -f "$log"
  if [ "$mode" = namespaces ]; then
    ip netns exec "${namespace[$host]}" unshare --mount \
      sh -c 'mount --bind "$1" "$2" && exec "$3" -D -f "$4" -E "$5"' sh \
      "$work/$host/home" "$home" "$sshd" "$work/$host/sshd_config" "$log" &
  else
    "$sshd" -D -f "$work/$host/sshd_config" -E "$log" &
  fi < /dev/null > /dev/null 2>&1
  sshd_pid[$host]=$!
  local listening="Server listening on ${address[$host]} port ${port[$host]}"
  until grep -q "$listening" "$log" 2> /dev/null; do
    kill -0 "${sshd_pid[$host]}" 2> /dev/null ||
      { echo "FAIL: the sshd of $host did not start: $(cat "$log" 2> /dev/null)"; exit 1; }
    sleep 0.05
  done
}
# below PID: it and every process under it.
below() {
  ps -e -o pid= -o ppid= | awk -v top="$1" '
    { parent[$1] = $2 }
    END { for (p in parent) { q = p; while (q != top && q in parent) q = parent[q]; if (q == top) print p } }'
}
# freeze HOST: its sshd and every session it runs stopped, as a machine that no longer answers;
# none finishes or starts another in between.
declare -A frozen
freeze() {
  local host=$1 found
  frozen[$host]=
  kill -STOP "${sshd_pid[$host]}"
  found=$(below "${sshd_pid[$host]}")
  until [ "$found" = "${frozen[$host]}" ]; do
    frozen[$host]=$found
    kill -STOP ${frozen[$host]} 2> /dev/null
    found=$(below "${sshd_pid[$host]}")
  done
}
# lose HOST: frozen, then killed.
lose() {
  freeze "$1"
  kill -KILL ${frozen[$1]} 2> /dev/null
  wait "${sshd_pid[$1]}" 2> /dev/null
  sshd_pid[$1]=
}
# piece_on HOST: the process id of a piece that batchcalc computes on HOST, if any.
piece_on() {
  ps -o pid= -o args= -p "$(below "${sshd_pid[$1]}" | paste -sd,)" 2> /dev/null |
    awk '$2 == "./batchcalc" { print $1; exit }'
}
# remote_copy HOST: where the recipe's copy of the tool goes on HOST.
remote_copy() {
  if [ "$mode" = namespaces ]; then echo "$work/$1/home/batchcalc"; else echo "$home/batchcalc"; fi
}
for host in "${hosts[@]}"; do
  start "$host"
  [ "$($PARALLEL_SSH "$host" echo logged in)" = "logged in" ] ||
    { echo "FAIL: no login to $host: $(tail -5 "$host/sshd.log")"; exit 1; }
  [ ! -e "$(remote_copy "$host")" ] ||
    { echo "FAIL: $(remote_copy "$host") is in the way of the recipe's copy"; exit 1; }
done
copy_left=$(remote_copy host1)
# parallel keeps its own files under the home folder of this machine.
export HOME=$work/home
mkdir -p "$HOME"

# --- The recipe ---------------------------------------------------------------------------------
# Enough rows for four of the recipe's pieces, so that each machine has one to compute at once.
awk -v seed=26 -f "$root/tests/cli/mixed_rows.awk" > some.csv
for _ in $(seq 90); do cat some.csv; done > good.csv
"$tool" 'A+2*(B+3*C)' good.csv > whole
[ $? -eq 0 ] && [ "$(wc -l < whole)" -gt 5000000 ] && grep -qx error whole ||
  { echo "FAIL: one run does not give the rows this test needs"; exit 1; }
mkdir bin
cp "$tool" bin/batchcalc
# run RECIPE [ROWS]: the recipe in a folder of its own (with ROWS, a new one), batchcalc on the
# PATH as once installed, in the background.
run() {
  if [ $# -gt 1 ]; then rm -rf here && mkdir here && ln "$2" here/rows.csv || exit 1; fi
  (cd here && PATH=$work/bin:$PATH exec bash -c "$1" 2> errors) &
  recipe_pid=$!
}
# finished: the recipe's exit status, once it has ended.
finished() {
  wait "$recipe_pid"
}
# during_piece ACTION HOST...: waits until a piece runs on the first HOST, then does ACTION to
# each HOST.
during_piece() {
  local action=$1 piece=
  shift
  until [ -n "$piece" ] && kill -STOP "$piece" 2> /dev/null; do
    kill -0 "$recipe_pid" 2> /dev/null || { fail "no piece was seen running on $1"; return; }
    piece=$(piece_on "$1")
    [ -n "$piece" ] || sleep 0.01
  done
  local host
  for host in "$@"; do "$action" "$host"; done
}
# The pieces of the last run as SEQ HOST EXITVAL SIGNAL SEND, from the recipe's joblog.
pieces() {
  awk -F'\t' 'NR > 1 { print $1, $2, $7, $8, $5 }' here/pieces.log | sort -n
}
# whole_rows CASE STATUS: every row, in order, exit status 0.
whole_rows() {
  if [ "$2" -ne 0 ] || ! cmp -s here/results.txt whole; then
    fail "$1: status $2; $(cmp here/results.txt whole 2>&1); $(grep -v '^ssh: ' here/errors | head -5)"
  fi
}

run "$recipe" good.csv
finished
whole_rows "both machines up" $?
for host in "${hosts[@]}"; do
  pieces | awk -v host="$host" '$2 == host { found = 1 } END { exit !found }' ||
    fail "both machines up: no piece ran on $host: $(pieces)"
  [ ! -e "$(remote_copy "$host")" ] || fail "the recipe left its copy $(remote_copy "$host")"
done

# A field that cannot be read stops its own piece: the lines before it are those of one run, its
# message names <stdin> and its line within the piece, and after the rest of the piece the other
# pieces' lines follow as in one run. The recipe names the piece and fails.
bad_line=$(head -c $((80 * 1024 * 1024)) good.csv | wc -l)
awk -v line="$bad_line" 'NR == line { print "x,1,2"; next } { print }' good.csv > bad.csv
kept=$(head -n $((bad_line - 1)) good.csv | grep -cv '^\r\?$')
run "$recipe" bad.csv
finished
status=$?
lines=$(wc -l < here/results.txt)
# The piece with the bad line, and the lines of the file before that piece.
read -r bad_piece before < <(pieces | awk -v file=bad.csv -v line="$bad_line" '
  { start[$1] = offset + 0; offset += $5 }
  END {
    for (seq = 1; seq in start; ++seq) {
      command = "head -c " start[seq] " " file " | wc -l"; command | getline lines; close(command)
      if (lines >= line) break
      piece = seq; before = lines
    }
    print piece, before
  }')
message="<stdin>:$((bad_line - before)): 'x' is not a valid floating point value."
echo "bad field: line $bad_line, piece $bad_piece after $before lines: $message"
if [ "$status" -eq 0 ] || [ "$lines" -le "$kept" ] || [ "$lines" -ge "$(wc -l < whole)" ] ||
   ! cmp -s <(head -n "$kept" whole) <(head -n "$kept" here/results.txt) ||
   ! cmp -s <(tail -n $((lines - kept)) whole) <(tail -n $((lines - kept)) here/results.txt) ||
   [ "$(grep -c 'is not a valid' here/errors)" -ne 1 ] || ! grep -qxF "$message" here/errors ||
   [ "$(grep -c '^piece ' here/errors)" -ne 1 ] || ! grep -q "^piece $bad_piece failed on " here/errors; then
  fail "a bad field in piece $bad_piece stops only its piece: status $status, $lines lines, $kept before" \
    "the bad field, expected \"$message\"; $(head -3 here/errors)"
fi

lose host2
run "$recipe" good.csv
finished
whole_rows "host2 down from the start" $?

start host2
run "$recipe" good.csv
during_piece lose host2
finished
whole_rows "host2 lost during a piece" $?

# A machine that no longer answers, its connections left open, as with its cable pulled: ssh
# gives up on it after the ServerAliveInterval and ConnectTimeout of its configuration.
start host2
run "$recipe" good.csv
during_piece freeze host2
finished
whole_rows "host2 no longer answering during a piece" $?
lose host2

# With this machine not in the list and both others lost, the run cannot finish: it fails and
# names the pieces that failed, those the joblog gives as failed.
start host2
run "$others_only" good.csv
during_piece lose host2 host1
finished
status=$?
failed=$(pieces | awk '$3 != 0 || $4 != 0 { print "piece " $1 " failed on " $2 }')
if [ "$status" -eq 0 ] || cmp -s here/results.txt whole || [ -z "$failed" ] ||
   [ "$(grep '^piece ' here/errors)" != "$failed" ]; then
  fail "both others lost: status $status, $(wc -l < here/results.txt) lines; pieces: $(pieces);" \
    "$(grep -v '^ssh: ' here/errors | head -5)"
fi

# Each piece in a file of its own: after the same loss, --resume-failed computes only the failed
# pieces again, and the pieces joined are every row in order.
start host1
start host2
run "$resumable" good.csv
during_piece lose host2 host1
finished
status=$?
failed=$(pieces | awk '$3 != 0 || $4 != 0 { print $1 }')
[ "$status" -ne 0 ] && [ -n "$failed" ] ||
  fail "each piece in a file, both others lost: status $status; pieces: $(pieces)"
start host1
start host2
logged=$(wc -l < here/pieces.log)
run "${resumable/--joblog pieces.log /--joblog pieces.log --resume-failed }"
finished
status=$?
redone=$(tail -n +$((logged + 1)) here/pieces.log | cut -f1 | sort -n)
(cd here && bash -c "$join_pieces")
echo "each piece in a file: pieces $(echo $failed) failed, then $(echo $redone) were computed again"
if [ "$status" -ne 0 ] || [ "$redone" != "$failed" ] || ! cmp -s here/results.txt whole; then
  fail "--resume-failed: status $status; failed $(echo $failed), computed again $(echo $redone);" \
    "$(cmp here/results.txt whole 2>&1)"
fi

echo "parallel ran the recipe through ssh to host1 and host2 ($mode) as $user"
[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
