#!/usr/bin/env bash
# Fails when a translatable text in src/ (forms and sources) has no finished
# English translation in translations/marlune_en.ts, and names each such
# text. scripts/translations adds new texts to the file; translate them there.
# Usage: translations_complete.sh SOURCE-DIR [LUPDATE]
set -euo pipefail
top=$1
lupdate=${2:-lupdate}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$top/translations/marlune_en.ts" "$tmp/en.ts"
"$lupdate" -silent -no-obsolete -locations none -extensions cpp,h,ui -source-language zh_CN \
  -target-language en "$top/src" -ts "$tmp/en.ts" 2>"$tmp/lupdate.err" || {
  cat "$tmp/lupdate.err"
  exit 1
}
# A text lupdate files under the wrong context (tr() in a class without
# Q_OBJECT or Q_DECLARE_TR_FUNCTIONS, a free tr()) is never translated.
if [ -s "$tmp/lupdate.err" ]; then
  echo "lupdate cannot tell where these texts belong:"
  cat "$tmp/lupdate.err"
  exit 1
fi
python3 - "$tmp/en.ts" <<'PY'
import sys
import xml.etree.ElementTree as ET

missing = []
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation.get("type") == "unfinished" or not (translation.text or "").strip():
            missing.append("%s: %s" % (name, "".join(message.find("source").itertext())))
if missing:
    print("%d text(s) without an English translation (run scripts/translations, then "
          "translate them in translations/marlune_en.ts):" % len(missing))
    print("\n".join(missing))
    sys.exit(1)
print("every text has its English translation")
PY
