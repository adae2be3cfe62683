#!/usr/bin/env bash
# Makes docs/desktop.png: tsview with tips open, in xterm on a virtual X
# display. Needs xvfb, xterm, imagemagick and fonts-dejavu-core.
set -euo pipefail
cd "$(dirname "$0")/.."
tsview=${1:-build/bin/tsview}
display=:97
Xvfb $display -screen 0 1100x700x24 >/dev/null 2>&1 &
xvfb=$!
trap 'tmux -L shot kill-server 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -f "$conf"' EXIT
sleep 1
conf=$(mktemp)
echo 'set -g status off' > "$conf"
tmux -L shot -f "$conf" new-session -d -x 80 -y 25 \
  "cd /tmp && LANG=C.UTF-8 TERM=xterm-256color $PWD/$tsview +n"
DISPLAY=$display xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 12 -bg black -fg gray \
  -xrm 'XTerm*colorMode: true' -e env TERM=xterm-256color tmux -L shot attach &
sleep 1.5
keys() { for k in "$@"; do tmux -L shot send-keys "$k"; sleep 0.3; done; }
keys Enter Escape Escape
keys M-u Down Down Down Enter          # Everything Must Go
keys M-o Enter                         # Reduce Your Waste
keys M-s Down Down Down Down Enter     # How to Get a Date in 1-2-3
keys F1 M-2                            # the help window, then window 2 in front
sleep 0.5
DISPLAY=$display import -window root -crop "$(DISPLAY=$display xwininfo -root -tree | \
  awk '/xterm/ && /\+0\+0/ {print $(NF-1)}' | head -n1 | sed 's/+0+0//')+0+0" docs/desktop.png 2>/dev/null ||
  DISPLAY=$display import -window root docs/desktop.png
echo "docs/desktop.png written"
