# Shared steps of the end-to-end journeys, sourced by each journey script.
# A journey is run as: bash script BUILD_DIR SOURCE_DIR
#
# e2e_start runs one program in a detached tmux session of its own (a private
# tmux server, with a socket of its own for every start) in a fresh temporary
# folder, with a fake lp first on PATH that records its calls. The journey
# then types keys, waits for texts, inspects the screen and waits for the
# program's end. Everything started here is ended when the script exits.

set -u

E2E_BUILD=$(cd "${1:?build folder}" && pwd)
E2E_SOURCE=$(cd "${2:?source folder}" && pwd)
E2E_NAME=$(basename "$0" .sh)
export LC_ALL=C.UTF-8  # texts are compared by characters, glyphs are UTF-8
unset TMUX              # the journeys run their own tmux server, also from inside tmux
unset ESCDELAY          # the programs wait their own 100 ms for the rest of an escape sequence

if ! command -v tmux > /dev/null 2>&1; then
  echo "skipped: $E2E_NAME needs tmux, which is not installed"
  exit 0
fi

# A short folder name, so that the names the journeys check are shown whole.
E2E_DIR=$(mktemp -d /tmp/zke2e.XXXXXX)
E2E_WORK=$E2E_DIR/work  # the program's working folder
E2E_BIN=$E2E_DIR/bin    # the fake lp
E2E_SESSION=e2e
E2E_STARTS=0            # programs started so far; each gets a tmux server and socket of its own
E2E_SOCKET=$E2E_DIR/tmux-0
mkdir -p "$E2E_WORK" "$E2E_BIN"

# The fake lp appends one line per call: its arguments.
cat > "$E2E_BIN/lp" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >> "$E2E_DIR/lp.log"
EOF
chmod +x "$E2E_BIN/lp"

# No status line, so the pane is the whole 80 x 25 window.
printf 'set -g status off\nset -g remain-on-exit on\n' > "$E2E_DIR/tmux.conf"

e2e_tmux() { tmux -S "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server > /dev/null 2>&1
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# e2e_start COMMAND [COLS ROWS]: starts the command (a shell command line run
# in the working folder) in a terminal of COLS x ROWS (80 x 25 unless given).
# The terminal's modes before the start go to the file stty.before, and the
# process id of the command's first program to the file pid (it keeps the id
# of the shell that starts it). When it ends, its exit code goes to the file
# rc, the terminal's modes to the file stty, the standard error it wrote is
# shown, and the marker prompt "E2E-PROMPT$ " is written where a shell prompt
# would appear. The previous program's tmux server is ended first; the new one
# listens on a socket of its own, so that a server still shutting down never
# meets the new session.
e2e_start() {
  local command=$1 cols=${2:-80} rows=${3:-25}
  rm -f "$E2E_DIR/rc" "$E2E_DIR/stty" "$E2E_DIR/stty.before" "$E2E_DIR/stderr" "$E2E_DIR/pid"
  printf 'echo $$ > "%s/pid"\nexec %s\n' "$E2E_DIR" "$command" > "$E2E_DIR/command.sh"
  cat > "$E2E_DIR/run.sh" <<EOF
#!/bin/sh
# Ctrl-C goes to the program; this script carries on after it.
trap 'true' INT
cd "$E2E_WORK" || exit 1
PATH="$E2E_BIN:\$PATH"
export PATH
stty -a > "$E2E_DIR/stty.before" 2>&1
sh "$E2E_DIR/command.sh" 2> "$E2E_DIR/stderr"
echo \$? > "$E2E_DIR/rc.part"
stty -a > "$E2E_DIR/stty" 2>&1
cat "$E2E_DIR/stderr" >&2
mv "$E2E_DIR/rc.part" "$E2E_DIR/rc"
printf 'E2E-PROMPT\$ '
exec sleep 100000
EOF
  e2e_tmux kill-server > /dev/null 2>&1
  E2E_STARTS=$((E2E_STARTS + 1))
  E2E_SOCKET=$E2E_DIR/tmux-$E2E_STARTS
  e2e_tmux new-session -d -s "$E2E_SESSION" -x "$cols" -y "$rows" "sh '$E2E_DIR/run.sh'" ||
    e2e_fail "tmux could not start the session"
}

# e2e_pid: the process id of the program started last (waits until it is known).
e2e_pid() {
  local tries=50
  while ((tries-- > 0)) && [[ ! -s $E2E_DIR/pid ]]; do sleep 0.1; done
  cat "$E2E_DIR/pid"
}

# e2e_running: whether the program started last is still running (a process
# that has ended but is not yet reaped counts as ended).
e2e_running() {
  local state
  state=$(ps -o stat= -p "$(e2e_pid)" 2> /dev/null)
  [[ -n $state && $state != Z* ]]
}

# e2e_wait_gone [SECONDS]: waits until the program started last has ended,
# also when nothing is left to record its exit code.
e2e_wait_gone() {
  local tries=$((${1:-10} * 10))
  while ((tries-- > 0)); do
    e2e_running || return 0
    sleep 0.1
  done
  e2e_fail "the program is still running"
}

# e2e_signal NAME: sends the signal (TERM, HUP, ...) to the program started last.
e2e_signal() { kill -s "$1" "$(e2e_pid)"; }

# e2e_pane_tty: the terminal device of the program's pane.
e2e_pane_tty() { e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_tty}'; }

# e2e_resize COLS ROWS: the terminal takes a new size; waits until the
# terminal device has it (tmux passes it on a little later), which is when
# the program is sent SIGWINCH.
e2e_resize() {
  local tty tries=50
  tty=$(e2e_pane_tty)
  e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"
  while ((tries-- > 0)) && [[ $(stty -F "$tty" size 2> /dev/null) != "$2 $1" ]]; do sleep 0.1; done
}

# e2e_keys KEY...: tmux key names (Enter, Escape, Up, PageDown, C-c, ...).
e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

# e2e_type TEXT: the characters of TEXT as typed keys.
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }

# e2e_type_fields VALUE...: each value typed into its field and left with Return.
e2e_type_fields() {
  local value
  for value in "$@"; do
    e2e_type "$value"
    e2e_keys Enter
  done
}

# e2e_paste TEXT: TEXT arrives at once, as pasted into the terminal; its line
# ends arrive as Return.
e2e_paste() {
  e2e_tmux set-buffer -b e2e -- "$1"
  e2e_tmux paste-buffer -d -b e2e -t "$E2E_SESSION"
}

# e2e_write_terminal BYTES: bytes written to the terminal from outside the
# program, as a stray writer would; they stay on the screen until the program
# draws over them.
e2e_write_terminal() { printf '%s' "$1" > "$(e2e_pane_tty)"; }

# e2e_stray TEXT: stray bytes on the terminal, TEXT on row 7 and a red XXXX on
# row 12, that only a redraw of the whole screen takes away; waits until they show.
e2e_stray() {
  e2e_write_terminal $'\e[7;3H'"$1"$'\e[41m\e[12;1HXXXX\e[0m'
  e2e_wait_text "$1"
}

# The screen as text, one line per row, trailing blanks kept; with -e the
# colours as SGR sequences.
e2e_screen() { e2e_tmux capture-pane -p -N -t "$E2E_SESSION" "$@"; }

# e2e_row N: the text of screen row N.
e2e_row() { e2e_screen | sed -n "${1}p"; }

# e2e_text_at COL ROW LENGTH: LENGTH characters of row ROW from column COL.
e2e_text_at() {
  local line
  line=$(e2e_row "$2")
  line=$(printf '%-200s' "$line")
  printf '%s' "${line:$(($1 - 1)):$3}"
}

# e2e_style_at COL ROW: the colours of one cell as "fg=N bg=N blink=0|1", N the
# SGR code tmux reports (30-37, 90-97, 39 default; 40-47, 49 default). tmux
# writes only changes of colour, carried from row to row, so the rows above
# are read as well.
e2e_style_at() {
  local want=$1 row=0 line fg=39 bg=49 blink=0 col i ch params code
  while IFS= read -r line; do
    row=$((row + 1))
    col=0 i=0
    while ((i < ${#line})); do
      ch=${line:i:1}
      if [[ $ch == $'\e' && ${line:i+1:1} == "[" ]]; then
        params=${line:i+2}
        params=${params%%m*}
        i=$((i + 3 + ${#params}))
        for code in ${params//;/ }; do
          case $code in
            0) fg=39 bg=49 blink=0 ;;
            5) blink=1 ;;
            25) blink=0 ;;
            3[0-79] | 9[0-7]) fg=$code ;;
            4[0-79]) bg=$code ;;
          esac
        done
        [[ -z $params ]] && fg=39 bg=49 blink=0
        continue
      fi
      col=$((col + 1))
      if ((row == $2 && col == want)); then
        printf 'fg=%s bg=%s blink=%s' "$fg" "$bg" "$blink"
        return
      fi
      i=$((i + 1))
    done
    ((row == $2)) && break
  done < <(e2e_screen -e)
  printf 'fg=%s bg=%s blink=%s' "$fg" "$bg" "$blink"  # a blank beyond the captured text
}

# e2e_cursor: the cursor as "COL ROW".
e2e_cursor() {
  e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_x} #{cursor_y}' | awk '{ print $1 + 1, $2 + 1 }'
}

# e2e_wait_text TEXT [SECONDS]: waits until TEXT is on the screen.
e2e_wait_text() {
  local text=$1 tries=$((${2:-10} * 10))
  while ((tries-- > 0)); do
    e2e_screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  e2e_fail "\"$text\" did not appear"
}

# e2e_wait_cursor "COL ROW" [SECONDS]: waits until the cursor is there (keys
# typed ahead may still be on their way, and the program puts the cursor when
# it waits for the next key).
e2e_wait_cursor() {
  local tries=$((${2:-10} * 10))
  while ((tries-- > 0)); do
    [[ $(e2e_cursor) == "$1" ]] && return 0
    sleep 0.1
  done
  e2e_fail "the cursor did not reach $1 (it is at $(e2e_cursor))"
}

# e2e_wait_gone_text TEXT [SECONDS]: waits until TEXT is no longer on the screen.
e2e_wait_gone_text() {
  local tries=$((${2:-10} * 10))
  while ((tries-- > 0)); do
    e2e_screen | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  e2e_fail "\"$1\" is still on the screen"
}

# e2e_assess NAME [RUN]: at zirka's file-name prompt, opens NAME and assesses
# it: A in the file menu, N to the count fractiles, RUN (nothing unless
# given) as the run number.
e2e_assess() {
  e2e_wait_text "Name of data file"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_text "Select one :"
  e2e_type a
  e2e_wait_text "Include number-of-accumulations computation? (Y/N) "
  e2e_type n
  e2e_wait_text "This is run number : "
  [[ -n ${2:-} ]] && e2e_type "$2"
  e2e_keys Enter
}

# e2e_wait_end [SECONDS]: waits for the program's end and prints its exit code.
e2e_wait_end() {
  local tries=$((${1:-10} * 10))
  while ((tries-- > 0)); do
    if [[ -f $E2E_DIR/rc ]]; then
      cat "$E2E_DIR/rc"
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "the program did not end"
}

# e2e_modes: the terminal's modes (stty -a, without the size, which is no
# mode) after the program's end.
e2e_modes() { sed 's/ rows [0-9]*; columns [0-9]*;//' "$E2E_DIR/stty"; }

# e2e_modes_before: the same before the program's start.
e2e_modes_before() { sed 's/ rows [0-9]*; columns [0-9]*;//' "$E2E_DIR/stty.before"; }

# e2e_mask_clock: standard input to standard output with the date ( 5-Mar-2026)
# and the time ( 9:05:07) of the report header on line 1 masked, so that the
# reports of different runs compare.
e2e_mask_clock() {
  sed -E '1s/[ 0-9][0-9]-[A-Z][a-z]{2}-[0-9]{4}/DD-MMM-YYYY/; 1s/[ 0-9][0-9]:[0-5][0-9]:[0-5][0-9]/HH:MM:SS/'
}

# e2e_dos_name HOSTPATH: the DOS name the programs show for a host path.
e2e_dos_name() { printf 'C:%s' "$1" | tr '/a-z' '\\A-Z'; }

# e2e_is_sample_report REPORT NAME: whether the report file is the sample
# play's golden one (whose header names C:\WORK\WORKED.LIS) under the report
# name NAME, date and time masked.
e2e_is_sample_report() {
  local golden=$E2E_SOURCE/tests/fixtures/WORKED.LIS golden_header header
  golden_header=$(head -n 1 "$golden")
  header="${golden_header%%C:*}$2${golden_header#*WORKED.LIS}"
  cmp <(e2e_mask_clock < "$1") <({ printf '%s\n' "$header"; tail -n +2 "$golden"; } | e2e_mask_clock)
}

# e2e_lp_calls: the recorded lp calls, one line each.
e2e_lp_calls() { cat "$E2E_DIR/lp.log" 2> /dev/null; }

# e2e_check WHAT EXPECTED ACTUAL
e2e_check() {
  if [[ $2 != "$3" ]]; then
    e2e_fail "$1: expected [$2], got [$3]"
  fi
  echo "ok: $1"
}

e2e_fail() {
  echo "FAILED ($E2E_NAME): $1" >&2
  if e2e_tmux has-session -t "$E2E_SESSION" > /dev/null 2>&1; then
    echo "--- screen ---" >&2
    e2e_screen >&2
    echo "--------------" >&2
  fi
  exit 1
}
