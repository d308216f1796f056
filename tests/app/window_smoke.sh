#!/usr/bin/env bash
# The game in a real window on SDL's default video driver, under its own Xvfb: its menu photographed, the
# window resized and photographed until it shows a new picture that fills the new size and matches a headless
# frame of that size, then driven with the mouse to the reception and into the lift, and closed the way a
# window manager closes it, after which it must exit cleanly.
# Usage: window_smoke.sh GAME CLOSE_WINDOW_HELPER
set -uo pipefail
GAME="$1"
CLOSE="$2"
for tool in Xvfb xdotool import identify; do
    command -v "$tool" >/dev/null || { echo "window_smoke: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done
WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- the game's output (last lines):"
    tail -n 30 "$WORK/game.log" 2>/dev/null
    exit 1
}

# Xvfb picks a free display itself and writes its number.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
export DISPLAY=":$(head -n1 "$WORK/display")"

# Events are waited for, each with a generous limit: a slow machine only takes longer.
wait_for() {  # wait_for PATTERN SECONDS
    local deadline=$((SECONDS + $2))
    while [ $SECONDS -lt $deadline ]; do
        grep -q -- "$1" "$WORK/game.log" && return 0
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

# The X, D-Bus and OpenGL client libraries keep some allocations to the end, which a sanitizer build would
# report as leaks of the game; the rest of the suite checks the game's own leaks.
LIBRARY_LEAKS="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The menu as a headless run draws it at the size the window is given later.
RW=500
RH=800
env SDL_AUDIODRIVER=dummy "$LIBRARY_LEAKS" "$GAME" --headless --frames 120 --seed 20261226 --size ${RW}x${RH} \
    --documents "$WORK/headless" --screenshot "$WORK/headless.png" >"$WORK/headless.log" 2>&1 ||
    { tail -n 30 "$WORK/headless.log"; fail "no headless frame"; }

W=405
H=640
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$LIBRARY_LEAKS" "$GAME" --debug --loopback-only --seed 20261226 \
    --size ${W}x${H} --documents "$WORK/documents" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
WID=$(timeout 30 xdotool search --sync --onlyvisible --name "^Medlings 3$" | head -n1)
[ -n "$WID" ] || fail "no window appeared"
grep -q "ENGINE: no window" "$WORK/game.log" && fail "the window has no renderer"

# How far apart two pictures are over one part of both (WxH+X+Y), from 0 to 1, told by copies a twentieth of
# its size: the window's menu was laid out at its first size, so its pieces stand a few pixels off those of a
# menu laid out at the new one, which such copies forgive, while a border or a picture of the old size is not.
distance() {  # distance A B GEOMETRY
    local w h
    IFS=x+ read -r w h _ <<<"$3"
    convert "$1" -crop "$3" +repage -resize "$((w / 20))x$((h / 20))!" "$WORK/a.png" &&
        convert "$2" -crop "$3" +repage -resize "$((w / 20))x$((h / 20))!" "$WORK/b.png" &&
        compare -metric RMSE "$WORK/a.png" "$WORK/b.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/'
}
# How much a picture's last ten columns or rows (GRAVITY East or South) vary: 0 where a border of one colour
# is, black or the window's own background.
edge() {  # edge PICTURE GRAVITY
    local strip=10x
    [ "$2" = South ] && strip=x10
    convert "$1" -gravity "$2" -crop "$strip+0+0" +repage -format "%[fx:standard_deviation]" info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

wait_for "screen_name : menu" 30 || fail "the menu did not appear"
for _ in $(seq 50); do
    import -window "$WID" "$WORK/before.png" 2>/dev/null &&
        [ "$(identify -format "%k" "$WORK/before.png")" -gt 16 ] && break
    sleep 0.2
done
[ -s "$WORK/before.png" ] || fail "no picture of the menu"

# Resized, the window must draw the new size itself: its last picture with borders around it is no answer.
# The left part of the menu (the hospital, the sea, the start button) stands still; the doctor beside it and
# the promotion below change with time.
W=$RW
H=$RH
xdotool windowsize --sync "$WID" $W $H
drawn=""
for _ in $(seq 50); do
    sleep 0.2
    import -window "$WID" "$WORK/shot.png" 2>/dev/null || continue
    read -r sw sh < <(identify -format "%w %h\n" "$WORK/shot.png")
    [ "$sw" = "$W" ] && [ "$sh" = "$H" ] || continue
    changed=$(distance "$WORK/shot.png" "$WORK/before.png" 405x640+0+0)
    right=$(edge "$WORK/shot.png" East)
    bottom=$(edge "$WORK/shot.png" South)
    apart=$(distance "$WORK/shot.png" "$WORK/headless.png" 260x620+0+0)
    if above "$changed" 0.02 && above "$right" 0.005 && above "$bottom" 0.005 && above 0.12 "$apart"; then
        drawn=yes
        break
    fi
done
[ "$sw" = "$W" ] && [ "$sh" = "$H" ] || fail "the window is ${sw}x${sh} after resizing to ${W}x${H}"
[ -n "$drawn" ] || fail "after the resize the window shows no new picture of the menu at ${W}x${H}" \
    "(apart from the last one by $changed, right edge $right, bottom edge $bottom, apart from the headless" \
    "frame by $apart)"
[ -n "${SMOKE_SHOT:-}" ] && cp "$WORK/shot.png" "$SMOKE_SHOT"

# A content point (320 x 480 units, letterboxed) to window pixels.
click() {  # click CONTENT_X CONTENT_Y
    local x y
    read -r x y < <(awk -v cx="$1" -v cy="$2" -v w="$W" -v h="$H" \
        'BEGIN { s = w / 320 < h / 480 ? w / 320 : h / 480; printf "%d %d\n", w / 2 + (cx - 160) * s, h / 2 + (cy - 240) * s }')
    xdotool mousemove --window "$WID" "$x" "$y" mousedown 1
    sleep 0.1
    xdotool mouseup 1
}

# The start button, until the reception has come.
for _ in $(seq 60); do
    grep -q "SCENE RECEPTION(" "$WORK/game.log" && break
    click 125 290
    wait_for "SCENE RECEPTION(" 1
done
wait_for "SCENE RECEPTION(" 1 || fail "the start button did not open the reception"

# Every department button in turn: a wrong one shakes the patient's head, the asked one opens the lift.
reached_lift=""
for _ in $(seq 12); do
    for x in 40 100 160 220 280; do
        click "$x" 380
        if wait_for "SCENE LIFT(" 1; then reached_lift=yes; break 2; fi
    done
done
[ -n "$reached_lift" ] || fail "no department button opened the lift"

"$CLOSE" "$WID" || fail "could not ask the window to close"
for _ in $(seq 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not exit when its window closed"
wait "$GAME_PID"
rc=$?
GAME_PID=""
[ "$rc" -eq 0 ] || fail "the game exited with $rc"
echo "window smoke: menu resized to ${W}x${H} (apart from the headless frame by $apart), reception, lift, clean exit"
