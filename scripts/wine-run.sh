#!/usr/bin/env bash
# Runs one Windows program under Wine on this machine, headless or not, and exits with
# the program's own exit status.
#
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]
#
# - Display: when DISPLAY is empty, Xvfb is started on a free display for the run and
#   stopped after it; otherwise the given display is used.
# - Prefix: a private WINEPREFIX, build/wine-prefix (or VQ3K_WINEPREFIX), created once
#   with `wineboot -i` (about 10 s) and reused.
# - Quiet and prompt-free: WINEDEBUG=-all, no Mono or Gecko (WINEDLLOVERRIDES).
# - The program runs in the current directory (Wine maps it to Z:\...).
# - It waits for its own program alone: `wine` returns when the program ends, and the
#   Xvfb it started is stopped then, while other programs of the same prefix (another
#   installer left open) go on.
# The functions behind it are in scripts/wine-env.sh, for scripts that need more control.
set -uo pipefail

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }
[ -f "$1" ] || { echo "wine-run: no program $1" >&2; exit 2; }

. "$(dirname "$0")/wine-env.sh"

wine_env_init || exit 1
wine_display_start || exit 1
trap wine_display_release EXIT

wine "$@"
status=$?
exit $status
