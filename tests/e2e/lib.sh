# Helpers for end-to-end tests: the built program in a detached 80 x 25 tmux
# pane of a private tmux server, keys typed into it, its screen read back.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start BINARY FOLDER         start BINARY in FOLDER (TERM=tmux-256color)
#   e2e_send KEY...                 tmux key names: Enter Escape F12 C-a Down ...
#   e2e_type TEXT                   type TEXT literally
#   e2e_wait_for TEXT [SECONDS]     wait until TEXT shows (default 10 s); 1 on timeout
#   e2e_wait_gone TEXT [SECONDS]    wait until TEXT no longer shows
#   e2e_wait_attr ROW COL ATTR [SECONDS]
#                                   wait until the cell shows PC attribute ATTR
#                                   (e.g. 17); 1 on timeout; leaves its capture
#   e2e_capture                     read the pane: E2E_TEXT[1..25] rows of 80
#                                   characters, E2E_ATTR[1..25] rows of 80 PC
#                                   attributes as two hex digits each
#   e2e_text ROW COL LEN            text at ROW, COL (1-based) of the last capture
#   e2e_attr ROW COL                PC attribute there, e.g. 4F (white on red)
#   e2e_cursor                      "ROW COL VISIBLE" of the pane's cursor (1-based, 1 shown;
#                                   tmux hides the cursor of a pane whose program ended)
#   e2e_format FORMAT               a tmux format of the pane, e.g. '#{alternate_on}'
#   e2e_running                     true while the program runs
#   e2e_wait_exit [SECONDS]         wait for the program to end; prints its exit status,
#                                   or "signal N"
#   e2e_dump                        the pane's text on standard error, for failures
#   e2e_kill                        end the tmux server and remove its folder (also on exit)
#   e2e_program_folder              make an empty folder for the program's record files:
#                                   E2E_FOLDER (removed on exit)
#   e2e_start_program BINARY        start BINARY in E2E_FOLDER under a shell that stays
#                                   after it and prints "ended with STATUS", so that the
#                                   terminal the program leaves behind can be read
#   e2e_fail MESSAGE                report the failure with the screen and end the test
#   e2e_make_files BINARY           start BINARY once in E2E_FOLDER and end it at the main
#                                   menu, so that it makes its record files empty
#
# The pane stays after the program ends (remain-on-exit), so that the screen it
# leaves behind can still be read; that the terminal was put back shows in
# e2e_format '#{alternate_on}' and '#{keypad_flag}' (both 0 again). tmux
# passes Ctrl+Enter, Shift+Enter and Ctrl+Esc on as modified-key sequences
# (extended-keys on), which the program asks for at start.

export LC_ALL=C.UTF-8

E2E_TMP=""
E2E_SOCK=""
E2E_TARGET="e2e:0.0"
declare -a E2E_TEXT E2E_ATTR

e2e_tmux() { tmux -S "$E2E_SOCK" "$@"; }

e2e_start() {
    local binary="$1" folder="$2"
    shift 2
    E2E_TMP="$(mktemp -d /tmp/carledger-e2e-XXXXXX)"
    E2E_SOCK="$E2E_TMP/tmux.sock"
    cat > "$E2E_TMP/tmux.conf" <<'CONF'
set -g status off
set -g remain-on-exit on
set -g history-limit 0
set -g default-terminal tmux-256color
set -g extended-keys on
set -g escape-time 0
CONF
    trap e2e_cleanup EXIT
    local term=tmux-256color
    infocmp "$term" > /dev/null 2>&1 || term=screen-256color
    e2e_tmux -f "$E2E_TMP/tmux.conf" new-session -d -s e2e -x 80 -y 25 -c "$folder" \
        env TERM="$term" LC_ALL=C.UTF-8 "$binary" "$@"
}

e2e_send() { e2e_tmux send-keys -t "$E2E_TARGET" "$@"; }

e2e_type() { e2e_tmux send-keys -t "$E2E_TARGET" -l "$1"; }

e2e_plain() { e2e_tmux capture-pane -p -t "$E2E_TARGET"; }

e2e_wait_for() {
    local text="$1" seconds="${2:-10}" i
    for ((i = 0; i < seconds * 20; i++)); do
        e2e_plain | grep -qF -- "$text" && return 0
        sleep 0.05
    done
    echo "timed out waiting for: $text" >&2
    e2e_dump
    return 1
}

e2e_wait_gone() {
    local text="$1" seconds="${2:-10}" i
    for ((i = 0; i < seconds * 20; i++)); do
        e2e_plain | grep -qF -- "$text" || return 0
        sleep 0.05
    done
    echo "timed out waiting for this to go: $text" >&2
    e2e_dump
    return 1
}

e2e_wait_attr() {
    local row="$1" col="$2" attr="$3" seconds="${4:-10}" i
    for ((i = 0; i < seconds * 20; i++)); do
        e2e_capture
        [[ "$(e2e_attr "$row" "$col")" == "$attr" ]] && return 0
        sleep 0.05
    done
    echo "timed out waiting for attribute $attr at $row,$col (it is $(e2e_attr "$row" "$col"))" >&2
    e2e_dump
    return 1
}

# PC colour number of terminal colour $1 (0-15): blue and red change places.
e2e_pc_colour() { echo $(( ($1 & 8) | (($1 & 1) << 2) | ($1 & 2) | (($1 & 4) >> 2) )); }

# Applies the SGR parameters $1 ("1;37;41") to the pen e2e_fg e2e_bg e2e_bold e2e_blink e2e_rev.
e2e_sgr() {
    local IFS=';' p
    local -a ps=($1)
    [[ ${#ps[@]} -eq 0 ]] && ps=(0)
    local i=0
    while ((i < ${#ps[@]})); do
        p="${ps[i]:-0}"
        case "$p" in
            0) e2e_fg=-1 e2e_bg=-1 e2e_bold=0 e2e_blink=0 e2e_rev=0 ;;
            1) e2e_bold=1 ;;
            22) e2e_bold=0 ;;
            5) e2e_blink=1 ;;
            25) e2e_blink=0 ;;
            7) e2e_rev=1 ;;
            27) e2e_rev=0 ;;
            3[0-7]) e2e_fg=$((p - 30)) ;;
            39) e2e_fg=-1 ;;
            4[0-7]) e2e_bg=$((p - 40)) ;;
            49) e2e_bg=-1 ;;
            9[0-7]) e2e_fg=$((p - 90 + 8)) ;;
            10[0-7]) e2e_bg=$((p - 100 + 8)) ;;
            38 | 48)
                if [[ "${ps[i + 1]}" == 5 ]]; then
                    if [[ $p == 38 ]]; then e2e_fg=$((ps[i + 2] & 15)); else e2e_bg=$((ps[i + 2] & 15)); fi
                    i=$((i + 2))
                fi
                ;;
        esac
        i=$((i + 1))
    done
}

e2e_pen_attr() {
    local fg=$e2e_fg bg=$e2e_bg t
    ((fg < 0)) && fg=7
    ((bg < 0)) && bg=0
    if ((e2e_rev)); then t=$fg; fg=$bg; bg=$t; fi
    ((e2e_bold && fg < 8)) && fg=$((fg + 8))
    printf '%02X' $(( $(e2e_pc_colour "$fg") | ($(e2e_pc_colour $((bg & 7))) << 4) | (e2e_blink << 7) ))
}

e2e_capture() {
    local raw line row=0 i n ch params text attrs attr
    raw="$(e2e_tmux capture-pane -p -e -N -t "$E2E_TARGET" 2> /dev/null || e2e_tmux capture-pane -p -e -t "$E2E_TARGET")"
    E2E_TEXT=() E2E_ATTR=()
    e2e_fg=-1 e2e_bg=-1 e2e_bold=0 e2e_blink=0 e2e_rev=0
    attr="$(e2e_pen_attr)"
    while IFS= read -r line || [[ -n "$line" ]]; do
        row=$((row + 1))
        ((row > 25)) && break
        text="" attrs="" n=${#line} i=0
        while ((i < n)); do
            ch="${line:i:1}"
            if [[ "$ch" == $'\e' && "${line:i+1:1}" == "[" ]]; then
                params=""
                i=$((i + 2))
                while ((i < n)) && [[ "${line:i:1}" =~ [0-9\;:] ]]; do
                    params+="${line:i:1}"
                    i=$((i + 1))
                done
                [[ "${line:i:1}" == m ]] && { e2e_sgr "${params//:/;}"; attr="$(e2e_pen_attr)"; }
                i=$((i + 1))
                continue
            fi
            text+="$ch"
            attrs+="$attr"
            i=$((i + 1))
        done
        # the colours carry on from line to line; a tmux without -N leaves
        # out the blanks at a line's end
        while ((${#text} < 80)); do
            text+=" "
            attrs+="07"
        done
        E2E_TEXT[row]="$text"
        E2E_ATTR[row]="$attrs"
    done <<< "$raw"
    while ((row < 25)); do
        row=$((row + 1))
        E2E_TEXT[row]="$(printf '%80s' '')"
        E2E_ATTR[row]="$(printf '07%.0s' {1..80})"
    done
}

e2e_text() { printf '%s\n' "${E2E_TEXT[$1]:$(($2 - 1)):$3}"; }

e2e_attr() { printf '%s\n' "${E2E_ATTR[$1]:$((($2 - 1) * 2)):2}"; }

e2e_format() { e2e_tmux display-message -p -t "$E2E_TARGET" "$1"; }

e2e_cursor() {
    local y x flag
    read -r y x flag <<< "$(e2e_format '#{cursor_y} #{cursor_x} #{cursor_flag}')"
    echo "$((y + 1)) $((x + 1)) $flag"
}

e2e_running() { [[ "$(e2e_format '#{pane_dead}')" != 1 ]]; }

e2e_wait_exit() {
    local seconds="${1:-10}" i
    for ((i = 0; i < seconds * 20; i++)); do
        if ! e2e_running; then
            e2e_format '#{pane_dead_status}#{?pane_dead_signal,signal #{pane_dead_signal},}'
            return 0
        fi
        sleep 0.05
    done
    echo "timed out waiting for the program to end" >&2
    e2e_dump
    return 1
}

e2e_dump() { e2e_plain >&2 || true; }

e2e_kill() {
    if [[ -n "$E2E_SOCK" ]]; then
        e2e_tmux kill-server 2> /dev/null || true
    fi
    [[ -n "$E2E_TMP" && -d "$E2E_TMP" ]] && rm -rf "$E2E_TMP"
    E2E_TMP="" E2E_SOCK=""
}

E2E_FOLDER=""

e2e_cleanup() {
    e2e_kill
    [[ -n "$E2E_FOLDER" && -d "$E2E_FOLDER" ]] && rm -rf "$E2E_FOLDER"
    E2E_FOLDER=""
}

e2e_program_folder() {
    E2E_FOLDER="$(mktemp -d /tmp/carledger-e2e-folder-XXXXXX)"
    trap e2e_cleanup EXIT
}

e2e_start_program() {
    e2e_start bash "$E2E_FOLDER" -c '"$0"; echo "ended with $?"; exec sleep 600' "$1"
}

e2e_make_files() {
    e2e_start_program "$1"
    e2e_wait_for "CARLEDGER - Version 1.1" || e2e_fail "no main menu"
    e2e_send Escape
    e2e_wait_for "ended with 0" || e2e_fail "the first start did not end"
    e2e_kill
}

e2e_fail() {
    echo "FAIL: $*" >&2
    e2e_dump
    exit 1
}

# From the start of the program to the STANDARD print menu: main menu,
# STANDARD level, its print item. Fails the test when a step does not show.
e2e_to_standard_print_menu() {
    e2e_wait_for "CARLEDGER - Version 1.1" || e2e_fail "no main menu"
    e2e_send Enter
    e2e_wait_for "STANDARD" || e2e_fail "no level menu"
    e2e_send Enter
    e2e_wait_for "STANDARD LEVEL" || e2e_fail "no STANDARD menu"
    e2e_send S Enter
    e2e_wait_for "Select roster to print" || e2e_fail "no print menu"
}
