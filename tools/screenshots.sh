#!/usr/bin/env bash
# Pictures of the six surface kinds at their defaults, as the program shows them: it runs
# on an X server of this script's own, each kind is chosen in the selector as a user does,
# the window is read off the screen, and every picture must show its surface (enough lit
# blue or green pixels, the colours of its two sides) and differ from the others in its
# view. Fails otherwise.
#   tools/screenshots.sh PROGRAM              checks only (pictures in a temporary folder)
#   tools/screenshots.sh PROGRAM FOLDER       writes the pictures there, e.g. docs/images
# Needs Xvfb, xdotool and ImageMagick.
set -euo pipefail
program=$(realpath "$1")
out=${2:-}

kinds=(bezier-patch nurbs-patch bezier-triangle cyclide cylinder-plane coons-patch)
# Of the view's pixels, how many at least must be lit surface.
min_surface_pixels=2000
picture_width=400

work=$(mktemp -d)
server=
app=
cleanup() {
    local pid
    for pid in $app $server; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 100); do
    grep -q . "$work/display" 2>/dev/null && break
    sleep 0.1
done
grep -q . "$work/display" || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb

"$program" >"$work/program.log" 2>&1 &
app=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tessaline \(2\)$' | head -n 1)
[ -n "$window" ] || { echo "The program's window did not show" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The selector sits at the top of the control column on the right.
selector_x=$((WIDTH - 150))
selector_y=42

grab() {
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}

# Pixels of the lit front (blue) or back (green) side: one channel above 35 %, the other
# two below 16 %. The mesh lines are grey, the background black, the controls grey and
# white.
side_pixels() {
    local lit=$2 dark1=$3 dark2=$4
    convert "$1" \
        \( -clone 0 -channel "$lit" -separate +channel -threshold 35% \) \
        \( -clone 0 -channel "$dark1" -separate +channel -threshold 16% -negate \) \
        \( -clone 0 -channel "$dark2" -separate +channel -threshold 16% -negate \) \
        -delete 0 -evaluate-sequence min -format '%[fx:round(mean*w*h)]' info:
}

surface_pixels() {
    echo $(($(side_pixels "$1" B R G) + $(side_pixels "$1" G R B)))
}

# The left half of the window lies inside the view: its digest tells pictures apart.
view_digest() {
    convert "$1" -crop "$((WIDTH / 2))x$((HEIGHT - 60))+0+30" +repage rgb:- | md5sum | cut -d' ' -f1
}

choose_kind() {
    xdotool mousemove --window "$window" "$selector_x" "$selector_y" click 1
    sleep 0.5
    xdotool key Home
    local k
    for ((k = 0; k < $1; ++k)); do
        xdotool key Down
    done
    xdotool key Return
}

declare -A seen=()
failed=0
for i in "${!kinds[@]}"; do
    kind=${kinds[$i]}
    shot="$work/$kind.png"
    [ "$i" -eq 0 ] || choose_kind "$i"
    # Painting under software OpenGL may take a moment on a slow machine.
    pixels=0
    digest=
    for _ in $(seq 20); do
        sleep 0.5
        grab "$shot"
        pixels=$(surface_pixels "$shot")
        digest=$(view_digest "$shot")
        [ "$pixels" -ge "$min_surface_pixels" ] && [ -z "${seen[$digest]:-}" ] && break
    done
    if [ "$pixels" -lt "$min_surface_pixels" ]; then
        echo "FAIL $kind: $pixels pixels of lit surface, fewer than $min_surface_pixels" >&2
        failed=1
    elif [ -n "${seen[$digest]:-}" ]; then
        echo "FAIL $kind: the view shows the same as for ${seen[$digest]}" >&2
        failed=1
    else
        echo "ok   $kind: $pixels pixels of lit surface"
    fi
    seen[$digest]=$kind
    convert "$shot" -resize "${picture_width}x" -strip "$work/$kind.small.png"
done

kill -0 "$app" 2>/dev/null || { echo "The program ended by itself:" >&2; cat "$work/program.log" >&2; failed=1; }
if [ "$failed" -ne 0 ]; then
    exit 1
fi
if [ -n "$out" ]; then
    mkdir -p "$out"
    for kind in "${kinds[@]}"; do
        cp "$work/$kind.small.png" "$out/$kind.png"
    done
    echo "Pictures written to $out"
fi
