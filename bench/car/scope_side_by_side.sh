#!/bin/sh
# Side by side: this program's oscilloscope under the board simulator's
# 8 x float stream, at the rates of the comparison table, each case in a
# fresh process; then, when a command line for another plotter is given,
# that plotter on the same stream through its own pseudo-terminal pair.
#
#   bench/car/scope_side_by_side.sh BUILD_DIR [SECONDS] ["PLOTTER COMMAND {port}"]
#
# Run it under one X server for every program (xvfb-run -a -s "-screen 0 1280x800x24").
# For this program each case prints frames sent, stored and lost, repaints
# per second and CPU per wall second (bench_car_scope). The other plotter
# gets {port} replaced by its end of the cable; it must be set to open it
# at 8 x float; only its CPU per wall second is printed.
set -eu
build=$1
seconds=${2:-30}
plotter=${3:-}
export QTWEBENGINE_DISABLE_SANDBOX=1

for rate in 1048576 104858; do
    echo "== this program, $rate bytes/s ($((rate / 36)) frames/s)"
    "$build/bench/car/bench_car_scope" "$seconds" "$rate" 2>/dev/null
done

[ -n "$plotter" ] || exit 0
dir=$(mktemp -d)
trap 'kill $socat 2>/dev/null; rm -rf "$dir"' EXIT
socat pty,raw,echo=0,link="$dir/plot" pty,raw,echo=0,link="$dir/board" &
socat=$!
sleep 1
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
sh -c "$(echo "$plotter" | sed "s|{port}|$dir/plot|g")" &
other=$!
sleep 5
for rate in 0 1048576 104858; do
    before=$(cpu $other)
    if [ "$rate" -gt 0 ]; then
        "$build/marlune-carsim" --port "$dir/board" --mode scope --type float \
            --channels 8 --bytes-per-second "$rate" --duration "$seconds" >/dev/null
    else
        sleep "$seconds"
    fi
    after=$(cpu $other)
    echo "== other plotter, $rate bytes/s: CPU $(echo "scale=3; ($after - $before) / $hz / $seconds" | bc) of a core"
done
kill $other
