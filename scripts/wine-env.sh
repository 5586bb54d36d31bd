# Shell functions for running Windows programs under Wine on a headless machine.
# Source it from bash (`. scripts/wine-env.sh`); scripts/wine-run.sh is the ready runner.
#
#   wine_env_init       exports WINEPREFIX (default build/wine-prefix, or VQ3K_WINEPREFIX),
#                       WINEARCH=win64, WINEDEBUG=-all (or VQ3K_WINEDEBUG, e.g. +process to see
#                       why a process did not start) and WINEDLLOVERRIDES="mscoree,mshtml="
#                       (no Mono or Gecko prompt), creates the prefix once with
#                       `wineboot -i` (about 10 s; later calls find it ready), and links
#                       Wine's own fonts into it (wine_link_fonts).
#   wine_display_answers  true when DISPLAY is set and its X server answers within 10 s.
#   wine_display_start  unless DISPLAY names a display that answers, starts Xvfb on a free
#                       display (Xvfb picks it) and exports DISPLAY; WINE_XVFB_PID is then
#                       set. Screen size: VQ3K_XVFB_SCREEN (default 1024x768x24).
#   wine_display_stop   stops the Xvfb that wine_display_start started (no-op otherwise),
#                       after every Wine process of the prefix has ended (for a suite
#                       whose programs start others).
#   wine_display_release  stops that Xvfb at once, without waiting for the prefix: for a
#                       runner whose one program has ended. Other programs of the prefix
#                       (another installer open on another display) keep running.
#   wine_winpath PATH   prints the Windows form of a Linux path (Z:\..., without starting Wine).
#   wine_wait           waits until every Wine process of the prefix has ended.
#
# A typical script:
#   . scripts/wine-env.sh
#   wine_env_init && wine_display_start || exit 1
#   trap wine_display_stop EXIT
#   wine build/win/some.exe; status=$?

VQ3K_ROOT="${VQ3K_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"

wine_server() {
  local server
  for server in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver "$(command -v wineserver)"; do
    [ -n "$server" ] && [ -x "$server" ] && { "$server" "$@"; return; }
  done
  echo "wine-env: no wineserver found" >&2
  return 1
}

wine_env_init() {
  export WINEPREFIX="${VQ3K_WINEPREFIX:-$VQ3K_ROOT/build/wine-prefix}"
  export WINEARCH=win64
  export WINEDEBUG="${VQ3K_WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$WINEPREFIX/.vq3k-ready" ] && { wine_link_fonts; return 0; }
  mkdir -p "$(dirname "$WINEPREFIX")"
  # One creator at a time: a second runner waits for the first one's prefix.
  (
    flock 9
    [ -f "$WINEPREFIX/.vq3k-ready" ] && exit 0
    echo "wine-env: creating the Wine prefix $WINEPREFIX" >&2
    rm -rf "$WINEPREFIX"
    # wineboot needs no display when the prefix is created without one.
    DISPLAY= wineboot -i >/dev/null 2>&1 || { echo "wine-env: wineboot -i failed" >&2; exit 1; }
    wine_server -w
    touch "$WINEPREFIX/.vq3k-ready"
  ) 9>"$WINEPREFIX.lock" || return 1
  wine_link_fonts
}

# Wine's own fonts (Debian's fonts-wine, in /usr/share/wine/fonts: Marlett draws the
# caption buttons, Tahoma the dialogs) are not looked for where that package puts them;
# without them the caption buttons show as "0 1 r". Links in the prefix's Fonts folder
# make Wine find them, as a Windows machine has them in its own.
wine_link_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
  [ -d "$fonts" ] || return 0
  for font in /usr/share/wine/fonts/*; do
    [ -e "$font" ] && [ ! -e "$fonts/${font##*/}" ] && ln -sf "$font" "$fonts/" 2>/dev/null
  done
  return 0
}

wine_display_answers() {
  [ -n "${DISPLAY:-}" ] && timeout 10 xdpyinfo >/dev/null 2>&1
}

wine_display_start() {
  WINE_XVFB_PID=""
  wine_display_answers && return 0
  [ -n "${DISPLAY:-}" ] && echo "wine-env: the display $DISPLAY does not answer: using Xvfb" >&2
  local fifo number
  fifo="$(mktemp -u "${TMPDIR:-/tmp}/vq3k-xvfb.XXXXXX")"
  mkfifo "$fifo" || return 1
  # -displayfd: Xvfb takes the first free display and writes its number when ready.
  Xvfb -displayfd 9 -screen 0 "${VQ3K_XVFB_SCREEN:-1024x768x24}" -nolisten tcp \
    9>"$fifo" >/dev/null 2>&1 &
  WINE_XVFB_PID=$!
  # Opened for reading and writing, the pipe never blocks the open: the time-out holds
  # even when Xvfb dies before it opens its end.
  if ! read -r -t 30 number <>"$fifo" || [ -z "$number" ]; then
    rm -f "$fifo"
    echo "wine-env: Xvfb did not start" >&2
    kill "$WINE_XVFB_PID" 2>/dev/null
    WINE_XVFB_PID=""
    return 1
  fi
  rm -f "$fifo"
  export DISPLAY=":$number"
}

wine_wait() { wine_server -w; }

wine_display_stop() {
  [ -n "${WINE_XVFB_PID:-}" ] || return 0
  wine_server -w 2>/dev/null
  kill "$WINE_XVFB_PID" 2>/dev/null
  wait "$WINE_XVFB_PID" 2>/dev/null
  WINE_XVFB_PID=""
  unset DISPLAY
}

wine_display_release() {
  [ -n "${WINE_XVFB_PID:-}" ] || return 0
  kill "$WINE_XVFB_PID" 2>/dev/null
  wait "$WINE_XVFB_PID" 2>/dev/null
  WINE_XVFB_PID=""
  unset DISPLAY
}

# Every prefix maps the drive Z: to the root of the Unix file system; the conversion is
# done here, as starting winepath for each path costs a Wine start.
wine_winpath() {
  local path="$1"
  [ "${path#/}" != "$path" ] || path="$PWD/$path"
  printf 'Z:%s\n' "${path//\//\\}"
}
