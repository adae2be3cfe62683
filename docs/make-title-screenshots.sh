#!/usr/bin/env bash
# Makes the screenshots of the EGA title screen in a real xterm on a virtual
# X display: a sixel image in `xterm -ti vt340` at 100 x 35 (600 pixels
# wide, narrower than the screen's 640), and symbol cells in a plain xterm
# at 80 x 25 and 120 x 40. Needs xvfb, xterm, x11-apps (xwd) and netpbm.
set -euo pipefail
cd "$(dirname "$0")/.."
tsview=$PWD/${1:-build/bin/tsview}
display=${XVFB_DISPLAY:-:96}
Xvfb $display -screen 0 1400x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1

# shot NAME XTERM-ARGUMENTS...: the xterm window, once the picture is out.
shot() {
  local name=$1
  shift
  DISPLAY=$display xterm "$@" -e env LANG=C.UTF-8 COLORTERM=truecolor "$tsview" +e &
  local term=$!
  sleep 2  # the title screen stays about four seconds
  local window
  window=$(DISPLAY=$display xdotool search --pid $term | head -n1)
  DISPLAY=$display xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng > "docs/$name"
  kill $term 2>/dev/null || true
  wait $term 2>/dev/null || true
  echo "docs/$name written"
}

shot titlescreen-xterm-sixel.png -ti vt340 -geometry 100x35+0+0
shot titlescreen-xterm-80x25.png -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 10
shot titlescreen-xterm-120x40.png -geometry 120x40+0+0 -fa 'DejaVu Sans Mono' -fs 10
