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
# those arguments and waits for its window. An ENV item "-NAME" unsets NAME.
shows() {
  local title=$1 line=
  shift
  local envs=() unset=(-u LANGUAGE -u LC_ALL -u LC_MESSAGES -u MARLUNE_LANG)
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case "$1" in -*) unset+=(-u "${1#-}") ;; *) envs+=("$1") ;; esac
    shift
  done
  shift
  env "${unset[@]}" "${envs[@]}" QT_QPA_PLATFORM=xcb "$bin" "$@" >"$work/log" 2>&1 &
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
  # The map and tutorial pages wait until their tabs are looked at: no web
  # engine process runs beside a window that shows neither.
  sleep 1
  if pgrep -P $app >/dev/null; then
    echo "processes started with the window:"; ps -o pid,args --ppid $app; exit 1
  fi
  kill $app 2>/dev/null
  wait $app 2>/dev/null
  app=
}

shows 'Marlune多功能调试助手V1.1.5' LANG=C --
shows 'Marlune Debugging Assistant V1.1.5' LANG=zh_CN.UTF-8 -- --lang en
shows 'Marlune Debugging Assistant V1.1.5' LANG=en_US.UTF-8 --
# As root without the sandbox variable Chromium would end the whole process;
# the window opens anyway and stderr says what the web pages need.
if [ "$(id -u)" = 0 ]; then
  shows 'Marlune多功能调试助手V1.1.5' LANG=C -QTWEBENGINE_DISABLE_SANDBOX -QTWEBENGINE_CHROMIUM_FLAGS --
  grep -q 'QTWEBENGINE_DISABLE_SANDBOX=1' "$work/log" ||
    { echo "no word on stderr about the sandbox variable:"; cat "$work/log"; exit 1; }
fi
exit 0
