#!/usr/bin/env bash
# Kills an autoplaying game with SIGKILL at random moments and checks its save after each kill:
# the file always decodes to a record, its Level is never behind the last level the game reported
# won (nor behind the level of the kill before), and no temporary file of a save outlives the
# next start. Each run continues from the save the last one left, through a 50-level autoplay.
#
#   tests/save_kill_harness.sh TIDYPLOT [KILLS] [MAX_DELAY_MS]
#
# CI runs it with a few kills (ctest: SaveSurvivesKills); pass 300 or more for a long run.
set -euo pipefail

game=${1:?usage: $0 TIDYPLOT [KILLS] [MAX_DELAY_MS]}
kills=${2:-300}
max_delay_ms=${3:-1500}
work=$(mktemp -d "${TMPDIR:-/tmp}/tidyplot-kills-XXXXXX")
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"

fail() {
    echo "save_kill_harness: kill $1: $2" >&2
    exit 1
}

# The Level of the save in $data, or -1 when there is none. Fails on a save that does not decode.
saved_level() {
    local kill=$1
    [[ -e "$data/qfpp" ]] || { echo -1; return; }
    local json
    json=$(tr -d ' \t\r\n' <"$data/qfpp" | base64 -d 2>/dev/null) || fail "$kill" "the save is not Base64: $(head -c 200 "$data/qfpp")"
    [[ $json =~ ^\{\"Level\":([0-9]+),\"globalLevelDoneCount\":[0-9]+,.*\"finishedTutorials\":[0-9]+\}$ ]] ||
        fail "$kill" "the save is not a record: $json"
    echo "${BASH_REMATCH[1]}"
}

temporaries() { find "$data" -maxdepth 1 -name 'qfpp.tmp*' | wc -l; }

last_level=-1
for ((kill = 1; kill <= kills; ++kill)); do
    out="$work/out.txt"
    "$game" --headless --data-dir "$data" --autoplay --levels 50 >"$out" 2>"$work/err.txt" &
    pid=$!
    delay_ms=$((RANDOM % max_delay_ms))
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    level=$(saved_level "$kill")
    reported=$(sed -n 's/^level \([0-9]*\):.*/\1/p' "$out" | tail -n 1)
    if [[ -n $reported && $level -lt $reported ]]; then
        fail "$kill" "the save holds level $level, but level $reported was reported won"
    fi
    if ((level < last_level)); then
        fail "$kill" "the save went back from level $last_level to $level"
    fi
    # A write cut short leaves its temporary file; the next start clears it, so there is never
    # more than the one of the run just killed.
    if (($(temporaries) > 1)); then
        fail "$kill" "temporary files pile up: $(ls "$data")"
    fi
    last_level=$level
done

# A clean start and quit leaves nothing behind.
"$game" --headless --data-dir "$data" --frames 2 >/dev/null 2>"$work/err.txt" || fail end "a clean run failed: $(cat "$work/err.txt")"
(($(temporaries) == 0)) || fail end "temporary files left: $(ls "$data")"
level=$(saved_level end)
((level >= last_level)) || fail end "the save went back to level $level"
echo "save_kill_harness: $kills kills, the save reached level $level, always readable"
