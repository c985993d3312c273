#!/usr/bin/env bash
# The README's recipe for other machines, run as written: GNU parallel sends batchcalc along to
# each machine with --basefile and runs pieces of a file there through ssh. The machines host1
# and host2 are an sshd of the test's own on 127.0.0.1, at a free port, with keys made for the
# test; ssh finds them through a configuration file that parallel's ssh command names.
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
sshd_pid=
finish() {
  if [ -n "$sshd_pid" ]; then kill "$sshd_pid" 2> /dev/null; wait "$sshd_pid" 2> /dev/null; fi
  rm -rf "$work"
}
trap finish EXIT
cd "$work" || exit 1
failures=0
fail() {
  failures=$((failures + 1))
  echo "FAIL $*"
}

# The recipe, as the README and the manual page show it.
recipe='cp "$(command -v batchcalc)" .
parallel --pipepart -k -a rows.csv --block -4 --sshlogin 1/host1,1/host2,1/: \
--basefile batchcalc --cleanup -q ./batchcalc '"'A+2*(B+3*C)'"' > results.txt'
# A block of lines from the first with `cp "$(command -v batchcalc)"` to the next that ends in
# results.txt, without the indent, the prompt and the manual page's escape of the backslash.
shown_recipe() {
  sed -n '/cp "\$(command -v batchcalc)" \.$/,/results\.txt$/p' "$1" | sed 's/^ *\(\$ \)\?//; s/\\e$/\\/'
}
for document in README.md docs/batchcalc.1; do
  [ "$(shown_recipe "$root/$document")" = "$recipe" ] ||
    fail "$document does not show the recipe this test runs: [$(shown_recipe "$root/$document")]"
done

# --- An sshd of the test's own ------------------------------------------------------------------
user=$(id -un)
home=$(getent passwd "$user" | cut -d: -f6)
ssh-keygen -q -t ed25519 -N '' -C batchcalc-test-host -f host_key || exit 1
ssh-keygen -q -t ed25519 -N '' -C batchcalc-test-user -f user_key || exit 1
cp user_key.pub authorized_keys
# sshd run by root keeps its unprivileged half in this empty folder, which a fresh system may lack.
if [ "$(id -u)" -eq 0 ]; then mkdir -p /run/sshd; fi
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# Tries free ports until the server listens on one: another program may take a port between its
# choice and the server's start.
for attempt in 1 2 3 4 5; do
  port=$(free_port)
  cat > sshd_config << CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile $work/sshd.pid
AuthenticationMethods publickey
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
UsePAM no
StrictModes no
LogLevel VERBOSE
CONFIG
  rm -f sshd.log
  "$sshd" -D -f "$work/sshd_config" -E "$work/sshd.log" &
  sshd_pid=$!
  listening() { grep -q "Server listening on 127.0.0.1 port $port" sshd.log 2> /dev/null; }
  for _ in $(seq 600); do
    listening || ! kill -0 "$sshd_pid" 2> /dev/null && break
    sleep 0.1
  done
  listening && break
  kill "$sshd_pid" 2> /dev/null
  wait "$sshd_pid" 2> /dev/null
  sshd_pid=
  echo "sshd did not listen on port $port: $(cat sshd.log 2> /dev/null)"
done
[ -n "$sshd_pid" ] || { echo "FAIL: no sshd of the test's own could start"; exit 1; }
echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 host_key.pub)" > known_hosts
cat > ssh_config << CONFIG
Host host1 host2
  HostName 127.0.0.1
  Port $port
  User $user
  IdentityFile $work/user_key
  IdentitiesOnly yes
  UserKnownHostsFile $work/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
  BatchMode yes
  LogLevel ERROR
CONFIG
export PARALLEL_SSH="ssh -F $work/ssh_config"
# parallel keeps its own files under the home folder. The other machines' copy of the tool goes
# into theirs, here the user's real one, and --cleanup removes it again: a file of that name must
# not be there before.
export HOME=$work/home
mkdir -p "$HOME"
# Another run of this test on the machine copies it to the same place: one waits for the other.
remote_copy=$home/batchcalc
exec 9< "$home"
flock -w 3600 9 || { echo "FAIL: another run of this test held $home for an hour"; exit 1; }
[ ! -e "$remote_copy" ] || { echo "FAIL: $remote_copy is in the way of the recipe's copy"; exit 1; }
[ "$($PARALLEL_SSH host1 echo logged in)" = "logged in" ] ||
  { echo "FAIL: no login through the test's sshd: $(tail -5 sshd.log)"; exit 1; }

# --- The recipe ---------------------------------------------------------------------------------
awk -v seed=26 -f "$root/tests/cli/mixed_rows.awk" > good.csv
"$tool" 'A+2*(B+3*C)' good.csv > whole
[ $? -eq 0 ] && [ "$(wc -l < whole)" -gt 50000 ] && grep -qx error whole ||
  { echo "FAIL: one run does not give the rows this test needs"; exit 1; }
mkdir bin
cp "$tool" bin/batchcalc
# run_recipe ROWS: the recipe in a folder of its own, batchcalc on the PATH as once installed.
run_recipe() {
  rm -rf here && mkdir here && cp "$1" here/rows.csv || return 99
  (cd here && PATH=$work/bin:$PATH bash -c "$recipe" 2> errors)
}
sessions() { grep -c 'Starting session: command' sshd.log; }

sessions_before=$(sessions)
run_recipe good.csv
status=$?
remote_runs=$(($(sessions) - sessions_before))
if [ "$status" -ne 0 ] || ! cmp -s here/results.txt whole; then
  fail "the recipe: status $status; $(cmp here/results.txt whole 2>&1); $(head -5 here/errors)"
fi
# Besides copying the tool there and back out again, the other machines computed pieces.
[ "$remote_runs" -ge 4 ] || fail "the recipe ran $remote_runs commands through ssh"
[ ! -e "$remote_copy" ] || fail "the recipe left its copy $remote_copy"

# A field that cannot be read stops its own piece: the lines before it are those of one run, and
# after the rest of its piece the other pieces' lines follow as in one run.
bad_line=30000
awk -v line=$bad_line 'NR == line { print "x,1,2"; next } { print }' good.csv > bad.csv
kept=$(head -n $((bad_line - 1)) good.csv | grep -cv '^\r\?$')
run_recipe bad.csv
status=$?
lines=$(wc -l < here/results.txt)
if [ "$status" -ne 1 ] || [ "$lines" -le "$kept" ] || [ "$lines" -ge "$(wc -l < whole)" ] ||
   ! cmp -s <(head -n "$kept" whole) <(head -n "$kept" here/results.txt) ||
   ! cmp -s <(tail -n $((lines - kept)) whole) <(tail -n $((lines - kept)) here/results.txt) ||
   ! grep -q '^<stdin>:[0-9]*: .*is not a valid floating point value' here/errors; then
  fail "a bad field stops only its piece: status $status, $lines lines, $kept before the bad field; $(head -3 here/errors)"
fi

echo "parallel ran $remote_runs commands through ssh to 127.0.0.1:$port as $user"
[ "$failures" -eq 0 ] && echo "passed"
[ "$failures" -eq 0 ]
