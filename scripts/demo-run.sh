#!/usr/bin/env bash
# `make run`: starts the installer under Wine.
#
# - With a display (DISPLAY set and answering): the installer's window opens there for a
#   person to use; it runs in build/run, where its diagnostic files land.
# - Without one: Xvfb is started, and the end-to-end driver walks a real installation
#   through the window into a demo folder under build/demo, then a second run inspects
#   it and opens the help; every screen is saved as a PNG. The script then lists the
#   screenshots, the installed files with their dates, and what the installed VQ3K.EXE
#   prints.
set -uo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WIN="${VQ3K_WIN_BUILD:-$ROOT/build/win}"
SETUP="$WIN/vq3k-setup.exe"
[ -f "$SETUP" ] || { echo "demo-run: $SETUP is missing (make cross)" >&2; exit 2; }

. "$ROOT/scripts/wine-env.sh"
if wine_display_answers; then
  mkdir -p "$ROOT/build/run"
  cd "$ROOT/build/run" && exec bash "$ROOT/scripts/wine-run.sh" "$SETUP"
fi

DEMO="$ROOT/build/demo"
VQ3K_E2E_KEEP_WORK=1 bash "$ROOT/tests/e2e/run-e2e.sh" "$DEMO" \
  'Roads.FreshInstall:Roads.SecondRunInspects:Roads.HelpPages'
status=$?
folder="$DEMO/work/Roads.FreshInstall/new1/VQ3K"

echo
echo "== Screenshots (build/demo/shots)"
ls -1 "$DEMO/shots"
echo
echo "== Installed into $folder"
ls -l --time-style=+%Y-%m-%d\ %H:%M "$folder" 2>/dev/null | tail -n +2
if [ -f "$folder/VQ3K.EXE" ]; then
  echo
  echo "== The installed VQ3K.EXE prints"
  (cd "$folder" && bash "$ROOT/scripts/wine-run.sh" VQ3K.EXE)
fi
exit $status
