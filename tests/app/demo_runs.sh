#!/usr/bin/env bash
# scripts/demo starts the program with its simulated devices, they answer on
# their cables and peer ports, and all of them are gone once the program ends.
set -u
src=$1
build=$2
work=$(mktemp -d)
demo=
client=
cleanup() {
  [ -n "$demo" ] && kill -TERM "$demo" 2>/dev/null && wait "$demo" 2>/dev/null
  [ -n "$client" ] && kill "$client" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$work/out" 2>/dev/null; exit 1; }
cd "$work"
if [ -n "${DISPLAY:-}" ]; then export QT_QPA_PLATFORM=xcb; else export QT_QPA_PLATFORM=offscreen; fi
# Ports of our own, so that parallel tests and other demos are not in the way.
tcp=$((20000 + $$ % 20000))
udp=$((tcp + 1))
car=$((tcp + 2))
MARLUNE_DEMO_TCP_PORT=$tcp MARLUNE_DEMO_UDP_PORT=$udp MARLUNE_DEMO_CAR_TCP_PORT=$car \
  MARLUNE_DEMO_PIDFILE="$work/pids" \
  BUILD_DIR="$build" "$src/scripts/demo" >"$work/out" 2>&1 &
demo=$!
for _ in $(seq 300); do
  [ -e "$work/pids" ] && break
  kill -0 "$demo" 2>/dev/null || fail "the demo ended early"
  sleep 0.1
done
[ -e "$work/pids" ] || fail "the demo did not start the program"
app=$(sed -n 's/^app //p' "$work/pids")
links=$(sed -n 's/^links //p' "$work/pids")
tmp=$(sed -n 's/^work //p' "$work/pids")

# Each cable's program end is there and carries what its device sends.
for name in term car-camera car-ccd car-scope gsm gps; do
  [ -c "$(readlink -f "$links/$name")" ] || fail "no pseudo-terminal at $links/$name"
  stty -F "$links/$name" raw -echo || fail "stty on $links/$name"
done
# The terminal's board reports on its own and echoes what it gets.
exec 3<>"$links/term"
printf 'hello board\r\n' >&3
said=
while IFS= read -r -t 20 -u 3 line; do
  said+="$line"
  case "$said" in *"board: line"*"hello board"* | *"hello board"*"board: line"*) break ;; esac
done
exec 3>&-
case "$said" in
  *"board: line"*) ;;
  *) fail "the terminal's board says nothing: $said" ;;
esac
case "$said" in *"hello board"*) ;; *) fail "the terminal's board does not echo: $said" ;; esac
timeout 20 head -c 2000 "$links/car-scope" >"$work/scope" </dev/null
[ "$(stat -c %s "$work/scope")" -eq 2000 ] || fail "the board sends no scope frames"
# Oscilloscope frames: 03 FC, eight int8_t samples, FC 03.
od -An -tx1 -v "$work/scope" | tr -d '\n' | grep -Eq '03 fc( [0-9a-f]{2}){8} fc 03' ||
  fail "no oscilloscope frame in what the board sends"
timeout 20 head -c 600 "$links/gps" >"$work/gps" </dev/null
grep -aq 'RMC,[0-9.]*,A,' "$work/gps" || fail "the receiver sends no fix"
# The modem answers.
exec 3<>"$links/gsm"
printf 'AT+CSQ\r' >&3
answer=
while IFS= read -r -t 20 -u 3 line; do
  answer+="$line"
  case "$answer" in *OK*) break ;; esac
done
exec 3>&-
case "$answer" in *+CSQ:*OK*) ;; *) fail "the modem did not answer AT+CSQ: $answer" ;; esac
# The car board on TCP serves camera frames: 01 FE, 600 bytes, FE 01.
python3 -c 'import socket, sys, time
deadline = time.time() + 20
while True:
    try:
        s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=5)
        break
    except OSError:
        if time.time() > deadline:
            sys.exit("no car board on TCP")
        time.sleep(0.2)
s.settimeout(20)
got = b""
while len(got) < 2000:
    chunk = s.recv(4096)
    if not chunk:
        break
    got += chunk
i = got.find(b"\x01\xfe")
ok = i >= 0 and got[i + 602:i + 604] == b"\xfe\x01"
sys.exit(0 if ok else "no camera frame from the car board on TCP")' "$car" ||
  fail "the car board on TCP 127.0.0.1:$car sends no camera frames"
# The network peers echo.
[ "$(printf 'ping\n' | timeout 20 socat -t 2 - "TCP:127.0.0.1:$tcp")" = ping ] ||
  fail "no TCP echo on $tcp"
[ "$(printf 'ping\n' | timeout 20 socat -t 2 - "UDP:127.0.0.1:$udp")" = ping ] ||
  fail "no UDP echo on $udp"
# An open connection to the echo server must not outlive the demo either.
python3 -c 'import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
time.sleep(600)' "$tcp" >/dev/null 2>&1 &
client=$!
# Connected once the server has forked a child for it.
for _ in $(seq 200); do
  [ "$(pgrep -f -- "TCP-LISTEN:$tcp" | wc -l)" -ge 2 ] && break
  sleep 0.1
done
[ "$(pgrep -f -- "TCP-LISTEN:$tcp" | wc -l)" -ge 2 ] || fail "no connection to the echo server"
kill -0 "$app" || fail "the program is gone"

# The program ends: the demo ends with it and leaves nothing behind.
kill -TERM "$app"
for _ in $(seq 300); do
  kill -0 "$demo" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$demo" 2>/dev/null && fail "the demo still runs after the program ended"
wait "$demo"
demo=
left=$(pgrep -af -- "$links|:$tcp|:$udp|--tcp-server $car")
[ -z "$left" ] || fail "still running: $left"
kill "$client" 2>/dev/null
[ ! -e "$links" ] || fail "links left in $links: $(ls "$links")"
[ ! -e "$tmp" ] || fail "work folder left: $tmp"
echo "demo started, devices answered, all gone after the program"
