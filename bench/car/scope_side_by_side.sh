#!/bin/sh
# Side by side: this program's oscilloscope under the board simulator's
# 8 x float stream, each case of the comparison in a fresh process; then,
# when a command line for another plotter is given, that plotter on the
# same stream through its own pseudo-terminal pair.
#
#   bench/car/scope_side_by_side.sh BUILD_DIR [SECONDS] ["PLOTTER COMMAND {port}"]
#
# Run it under one X server for every program (xvfb-run -a -s "-screen 0 1280x800x24").
# The cases: 29,000 frames/s (1 MiB/s) in 2 ms writes, 2,900 frames/s in
# 2 ms writes, 29,000 frames/s in 10 ms writes, the port open with no data,
# and (this program only) every port closed. For each it prints CPU per wall
# second (of one core), frames lost, repaints per second, and the load
# average before and after the case, since other work on the machine slows
# everything down. The other plotter gets {port} replaced by its end of the
# cable and must be set to open it at 8 x float; from outside only its CPU
# can be seen, so its frames lost and repaints show as "-".
set -eu
build=$1
seconds=${2:-30}
plotter=${3:-}
export QTWEBENGINE_DISABLE_SANDBOX=1

load() { cut -d' ' -f1 /proc/loadavg; }
row() { printf '%-36s %-14s %8s %8s %11s   %s\n' "$@"; }

row "case" "program" "CPU/s" "lost" "repaints/s" "load before/after"
for case in "29,000 frames/s, 2 ms writes:1048576:2" "2,900 frames/s, 2 ms writes:104858:2" \
    "29,000 frames/s, 10 ms writes:1048576:10" "port open, no data:0:0"; do
    name=${case%%:*}
    rest=${case#*:}
    rate=${rest%%:*}
    interval=${rest#*:}
    before=$(load)
    out=$("$build/bench/car/bench_car_scope" "$seconds" "$rate" --write-interval-ms "$interval" \
        --no-probe 2>/dev/null) || true
    after=$(load)
    if [ "$rate" -gt 0 ]; then
        cpu=$(echo "$out" | awk '/CPU, program/ { print $(NF - 3) }')
        lost=$(echo "$out" | awk '/frames stored/ { sub(/\)/, "", $NF); print $NF }')
        repaints=$(echo "$out" | awk '/^  replots/ { print $4 }')
        row "$name" "this program" "$cpu" "$lost" "$repaints" "$before/$after"
    else
        closed=$(echo "$out" | awk '/all ports closed/ { print $(NF - 3) }')
        open=$(echo "$out" | awk '/port open, silent/ { print $(NF - 3) }')
        row "$name" "this program" "$open" "-" "-" "$before/$after"
        row "all ports closed" "this program" "$closed" "-" "-" "(same run)"
    fi
done

[ -n "$plotter" ] || exit 0
dir=$(mktemp -d)
socat=
other=
cleanup() {
    [ -z "$other" ] || kill "$other" 2>/dev/null || true
    [ -z "$socat" ] || kill "$socat" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
socat pty,raw,echo=0,link="$dir/plot" pty,raw,echo=0,link="$dir/board" &
socat=$!
sleep 1
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
# Its own output goes to a file, out of the table.
sh -c "exec $(echo "$plotter" | sed "s|{port}|$dir/plot|g")" >"$dir/plotter.log" 2>&1 &
other=$!
sleep 5
for case in "port open, no data:0:0" "29,000 frames/s, 2 ms writes:1048576:2" \
    "2,900 frames/s, 2 ms writes:104858:2" "29,000 frames/s, 10 ms writes:1048576:10"; do
    name=${case%%:*}
    rest=${case#*:}
    rate=${rest%%:*}
    interval=${rest#*:}
    before=$(load)
    t0=$(date +%s.%N)
    c0=$(cpu $other)
    if [ "$rate" -gt 0 ]; then
        "$build/marlune-carsim" --port "$dir/board" --mode scope --type float --channels 8 \
            --bytes-per-second "$rate" --write-interval-ms "$interval" --duration "$seconds" \
            >/dev/null
    else
        sleep "$seconds"
    fi
    c1=$(cpu $other)
    t1=$(date +%s.%N)
    row "$name" "other plotter" \
        "$(printf '%.3f' "$(echo "scale=4; ($c1 - $c0) / $hz / ($t1 - $t0)" | bc)")" "-" "-" \
        "$before/$(load)"
done
