#!/usr/bin/env bash
# The real program starts on an X display and shows its fixed-size window
# with the full title. Runs under the test script's virtual X server.
set -u
bin=$1
if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'kill $app 2>/dev/null; wait $app 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
QT_QPA_PLATFORM=xcb "$bin" >"$work/log" 2>&1 &
app=$!
for _ in $(seq 1 100); do
  line=$(xwininfo -root -tree 2>/dev/null | grep 'Marlune多功能调试助手V1.1.5' | head -n 1)
  [ -n "$line" ] && break
  kill -0 $app 2>/dev/null || { echo "the program exited:"; cat "$work/log"; exit 1; }
  sleep 0.1
done
echo "$line"
case "$line" in
  *840x620*) echo "window shown"; exit 0 ;;
  *) echo "no 840x620 window titled Marlune多功能调试助手V1.1.5"; cat "$work/log"; exit 1 ;;
esac
