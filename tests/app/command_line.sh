#!/usr/bin/env bash
# The executable refuses what it cannot run: an unknown store or profile (naming the known ones) and a window
# where there is no display (saying how to run headless), each with a non-zero exit and no start.
set -uo pipefail
GAME="$1"
fail=0
expect() {  # expect WHAT RC PATTERN -- command...
    local what="$1" rc="$2" pattern="$3"
    shift 4
    local out got
    out=$("$@" 2>&1)
    got=$?
    if [ "$got" -ne "$rc" ] || ! grep -q -- "$pattern" <<<"$out" || grep -q "Xxxxxxxxxxxxx" <<<"$out"; then
        echo "FAIL: $what: exit $got, output:"
        echo "$out"
        fail=1
    fi
}
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy)
expect "unknown store" 2 "unknown store bogus (known: play, itunes, amazon, windows, zorvane)" -- \
    "${nodisplay[@]}" "$GAME" --headless --frames 1 --store bogus
expect "unknown profile" 2 "unknown device profile bogus (known: desktop, android" -- \
    "${nodisplay[@]}" "$GAME" --headless --frames 1 --profile bogus
expect "no display" 1 "no display found (no X11 or Wayland).*--headless" -- "${nodisplay[@]}" "$GAME"
exit $fail
