#!/usr/bin/env bash
# The real program starts on an X display and shows its fixed-size window
# with the full title: in Chinese where no language is set, in English when
# asked for on the command line or by the locale. Runs under the test
# script's virtual X server.
set -u
bin=$1
if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: skipped"
  exit 77
fi
work=$(mktemp -d)
app=
trap '[ -n "$app" ] && { kill $app 2>/dev/null; wait $app 2>/dev/null; }; rm -rf "$work"' EXIT
cd "$work"

# shows TITLE ENV... -- ARGS...: starts the program with that environment and
# those arguments and waits for its window.
shows() {
  local title=$1 line=
  shift
  local envs=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u MARLUNE_LANG "${envs[@]}" QT_QPA_PLATFORM=xcb \
    "$bin" "$@" >"$work/log" 2>&1 &
  app=$!
  for _ in $(seq 1 100); do
    line=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | head -n 1)
    [ -n "$line" ] && break
    kill -0 $app 2>/dev/null || { echo "the program exited:"; cat "$work/log"; exit 1; }
    sleep 0.1
  done
  echo "$line"
  case "$line" in
    *840x620*) echo "window shown: $title" ;;
    *) echo "no 840x620 window titled $title (${envs[*]} $*)"; cat "$work/log"; exit 1 ;;
  esac
  kill $app 2>/dev/null
  wait $app 2>/dev/null
  app=
}

shows 'Marlune多功能调试助手V1.1.5' LANG=C --
shows 'Marlune Debugging Assistant V1.1.5' LANG=zh_CN.UTF-8 -- --lang en
shows 'Marlune Debugging Assistant V1.1.5' LANG=en_US.UTF-8 --
exit 0
