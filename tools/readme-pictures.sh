#!/usr/bin/env bash
# Makes again every picture the README shows, from the programs as built now, so that they
# follow the windows and documents when these change. Run by hand, then look at each picture:
#   tools/readme-pictures.sh [BUILD_DIR]        (default: build)
# The windows are shot at 1280 x 720, a classroom projector's size, on an X server of the
# script's own (Xvfb and openbox) with a settings folder of its own: the user's last atelier
# session is neither read nor overwritten. Documents are the command's own PNGs, or the first
# pages of its PDFs through pdftoppm.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$repo/build}")
docs=$repo/docs
pictures=$docs/pictures
mkdir -p "$pictures"
for program in quarnel quarnel-trame quarnel-atelier; do
    [[ -x $build/$program ]] || { echo "$build/$program is missing: make build first" >&2; exit 1; }
done
trame=$build/quarnel-trame

work=$(mktemp -d)
xvfb_pid=
openbox_pid=
window_pid=
stop_x() {
    for pid in $openbox_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || continue
        wait "$pid" 2>/dev/null || true
    done
    openbox_pid=
    xvfb_pid=
}
cleanup() {
    if [[ -n $window_pid ]] && kill "$window_pid" 2>/dev/null; then
        wait "$window_pid" 2>/dev/null || true
    fi
    stop_x
    rm -rf "$work"
}
trap cleanup EXIT

# Polls a command every 0.1 s until it succeeds; fails loudly, naming WHAT, after SECONDS.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local tries=$((seconds * 10))
    until "$@"; do
        tries=$((tries - 1))
        ((tries > 0)) || { echo "readme-pictures: no $what after ${seconds} s" >&2; exit 1; }
        sleep 0.1
    done
}

# Page PAGE of a PDF at DPI dots an inch, written to OUT.
pdf_page() {
    local pdf=$1 page=$2 dpi=$3 out=$4
    pdftoppm -f "$page" -l "$page" -r "$dpi" -singlefile -png "$pdf" "${out%.png}"
}

echo "documents"
"$trame" Bonjour -o "$docs/trame-bonjour.png"
"$trame" --ecran oscilloscope --temps-div 20us --debit 9600 --parite aucune U \
    -o "$docs/oscilloscope-u.png"
"$trame" --ecart 4 --inverser 2 --trame 2 --pause-ligne 12 Oui -o "$docs/trame-recepteur.png"
"$trame" --cable 40 --bruit 1,5 --graine 7 Bon -o "$docs/trame-ligne-physique.png"
"$trame" --exercice 12 --graine 2026 -o "$work/exercices.pdf" >/dev/null
pdf_page "$work/exercices.pdf" 1 100 "$docs/trame-exercices.png"
"$trame" --exercice 4 --sortes duree,debit,format,recepteur --graine 2026 \
    -o "$work/sortes.pdf" >/dev/null
pdf_page "$work/sortes.pdf" 1 70 "$docs/trame-exercices-duree-debit.png"
pdf_page "$work/sortes.pdf" 2 70 "$docs/trame-exercices-format-recepteur.png"
pdf_page "$work/sortes.pdf" 3 70 "$docs/trame-exercices-corrige.png"
# The teacher's pages: a handout with a receiver 4 % fast and one bit flipped, a sheet.
"$trame" --ecart 4 --inverser 3 --trame 2 Bonjour -o "$work/polycopie.pdf"
pdf_page "$work/polycopie.pdf" 1 75 "$pictures/polycopie.png"
pdf_page "$work/exercices.pdf" 1 60 "$pictures/feuille-exercices.png"

echo "windows"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS=disabled:
x_ready() { xdpyinfo >/dev/null 2>&1; }
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# An X server of SIZE (1280x720) with openbox, on the first free display from 170; a fresh
# settings folder, so that each window opens on its command line alone.
start_x() {
    stop_x
    local n=170
    while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "${1}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    wait_for 10 "X server on $DISPLAY" x_ready
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    wait_for 10 "window manager" wm_ready
    rm -rf "$XDG_CONFIG_HOME"
    mkdir -p "$XDG_CONFIG_HOME"
}

window=
find_window() { window=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | tail -1) && [[ -n $window ]]; }
# Two grabs of the screen 0.3 s apart that are the same: the window has finished drawing.
grab_settled() {
    import -window root "$work/a.png"
    sleep 0.3
    import -window root "$work/b.png"
    cmp -s "$work/a.png" "$work/b.png"
}
start() {
    local class=$1
    shift
    "$@" >"$work/$class.log" 2>&1 &
    window_pid=$!
    wait_for 20 "window of $class" find_window "$class"
    xdotool windowactivate --sync "$window"
    wait_for 10 "steady picture of $class" grab_settled
}
keys() {
    xdotool key --delay 150 "$@"
    wait_for 10 "steady picture after $*" grab_settled
}
stop() {
    kill "$window_pid"
    wait "$window_pid" 2>/dev/null || true
    window_pid=
}
shoot() {
    wait_for 10 "steady picture" grab_settled
    cp "$work/b.png" "$1"
}

# The small window, taller than a projector's screen: "c" chosen in the list, then "Envoyer"
# (the tab order reaches the list third, and the button just before it).
start_x 1280x1024
start quarnel "$build/quarnel"
keys Tab Tab Tab ctrl+a c Return shift+Tab space
import -window "$window" "$docs/screenshot.png"
stop

# The atelier at a desk: "Bonjour", b3 of the first frame flipped, the receiver 6,5 % fast.
# Presentation mode's Home and PageDown reach the bit (after the idle line, the start bit and
# b0 to b2), Esc leaves it with the bit in the view's focus, and Enter flips it.
start_x 1280x720
start quarnel-atelier "$build/quarnel-atelier" --ecart 6,5 Bonjour
keys F5 Home Next Next Next Next Next Escape Return
shoot "$docs/atelier.png"
# The same frames projected: presentation mode again, on the flipped bit.
keys F5
shoot "$pictures/atelier-presentation.png"
stop

# The scope projected: "U" at 9600 bit/s, 8N1. Each cursor taken to the screen's left edge
# (Home) and a division on, a fifth at a time (Maj+→), to the start edge; then cursor 2 a bit
# time on (→ in presentation mode): Δt reads one bit, 1/Δt the rate.
start_x 1280x720
start quarnel-atelier "$build/quarnel-atelier" --ecran oscilloscope --temps-div 20us \
    --debit 9600 --parite aucune U
fifths=(shift+Right shift+Right shift+Right shift+Right shift+Right)
keys F5 Home "${fifths[@]}" 2 Home "${fifths[@]}" Right
shoot "$pictures/oscilloscope.png"
stop
stop_x

if command -v optipng >/dev/null; then
    optipng -quiet -o2 "$docs"/*.png "$pictures"/*.png
fi
echo "pictures written in $docs and $pictures"
