#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the program, its
# menu entry, its icons and its translations land where desktops look.
# Usage: install_layout.sh BUILD-DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
need() {
  if [ ! -s "$prefix/$1" ]; then
    echo "missing: $1"
    fail=1
  fi
}
need bin/marlune-assistant
[ -x "$prefix/bin/marlune-assistant" ] || { echo "bin/marlune-assistant is not executable"; fail=1; }
need share/applications/marlune-assistant.desktop
for size in 16 32 48 64 128 256; do
  icon=share/icons/hicolor/${size}x${size}/apps/marlune-assistant.png
  need "$icon"
  if [ -s "$prefix/$icon" ]; then
    # Width and height from the PNG header.
    read -r w h < <(od -An -tu1 -j16 -N8 "$prefix/$icon" |
      awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || { echo "$icon is ${w}x$h"; fail=1; }
  fi
done
need share/marlune-assistant/translations/marlune_en.qm
need share/marlune-assistant/translations/marlune_zh_CN.qm
desktop=$prefix/share/applications/marlune-assistant.desktop
grep -qx 'Exec=marlune-assistant' "$desktop" || { echo "desktop file: no Exec=marlune-assistant"; fail=1; }
grep -qx 'Icon=marlune-assistant' "$desktop" || { echo "desktop file: no Icon=marlune-assistant"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail=1
fi
[ $fail = 0 ] && echo "installed layout is complete"
exit $fail
