# The real programs interrupted: Ctrl-C and the signals that end a program
# (TERM, HUP, QUIT, USR1, USR2, ALRM) in the middle of the play editor, of the
# control file editor and of a long count-fractile computation, and a
# terminal that goes away. Each time the program ends at once, Ctrl-C with
# exit code 255 and a signal with 128 + its number, the terminal restored,
# the last screen kept, and the files on disk as they were: the edited file
# unchanged, no temporary file left.
. "$(dirname "$0")/lib.sh"

fixtures=$E2E_SOURCE/tests/fixtures
cp "$fixtures/aggregation/NORTH.AGG" "$fixtures/aggregation/SOUTH.AGG" "$E2E_WORK/"
printf 'ZIRKSUMSCR.911\r\nBASIN STUDY 1991\r\nNORTH AND SOUTH PLAYS\r\n0.5\r\nNORTH.AGG\r\nSOUTH.AGG\r\n' > "$E2E_WORK/BASIN.CTL"
cp "$E2E_WORK/BASIN.CTL" "$E2E_DIR/BASIN.CTL.before"
# The sample play with large numbers of accumulations, a gas probability of
# 1e-16 and its oil cutoff at F100: each oil accumulation belongs to oil with
# probability 1 - 2^-53, so that the count histogram's own cumulative
# probabilities, which are the thresholds, differ from the sums of the count
# fractiles by less than their rounding. The step-by-step searches decide
# them, which takes half a minute for oil alone.
awk 'NR >= 34 && NR <= 40 { split("1000 2000 4000 8000 16000 24000 32000", n, " "); printf "%s \r\n", n[NR - 33]; next }
     NR == 13 { printf "1e-16\r\n"; next }
     NR == 45 { printf "1\r\n"; next }
     { print }' "$fixtures/WORKED.DAT" > "$E2E_WORK/BIG.DAT"
e2e_check "counts of the large play" "1000 2000 4000 8000 16000 24000 32000" \
  "$(sed -n 34,40p "$E2E_WORK/BIG.DAT" | tr -d '\r' | xargs)"
e2e_check "gas probability and oil cutoff of the large play" "1e-16 1" \
  "$(sed -n '13p;45p' "$E2E_WORK/BIG.DAT" | tr -d '\r' | xargs)"
cp "$E2E_WORK/BIG.DAT" "$E2E_DIR/BIG.DAT.before"

# interrupt HOW: Ctrl-C typed, or the signal (TERM, HUP, ...) sent to the program.
interrupt() {
  case $1 in
    Ctrl-C) e2e_keys C-c ;;
    *) e2e_signal "$1" ;;
  esac
}

# exit_code HOW: 255 for Ctrl-C, as Ctrl-Break on the PC; 128 + the number of
# the signal otherwise, as the shell reports a program that a signal ended.
exit_code() {
  case $1 in
    Ctrl-C) echo 255 ;;
    *) echo $((128 + $(kill -l "$1"))) ;;
  esac
}

# expect_interrupted HOW WHAT: the exit code of HOW, the modes from before the
# start, the cursor shown, the prompt below the last screen in the default colours.
expect_interrupted() {
  local how=$1
  shift
  e2e_check "$1: exit code" "$(exit_code "$how")" "$(e2e_wait_end)"
  e2e_check "$1: terminal modes as before" "$(e2e_modes_before)" "$(e2e_modes)"
  e2e_check "$1: cursor shown" 1 "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_flag}')"
  e2e_check "$1: prompt below the screen" "E2E-PROMPT\$" "$(e2e_text_at 1 25 11)"
  e2e_check "$1: colours reset for the prompt" "fg=39 bg=49 blink=0" "$(e2e_style_at 1 25)"
}

# expect_files WHAT FILE...: the working folder holds exactly these files, and
# the two edited files are as they were.
expect_files() {
  local what=$1
  shift
  e2e_check "$what: files in the folder" "$*" "$(cd "$E2E_WORK" && echo *)"
  cmp -s "$E2E_WORK/BASIN.CTL" "$E2E_DIR/BASIN.CTL.before" || e2e_fail "$what: BASIN.CTL was changed"
  cmp -s "$E2E_WORK/BIG.DAT" "$E2E_DIR/BIG.DAT.before" || e2e_fail "$what: BIG.DAT was changed"
  echo "ok: $what: the control file and the play unchanged"
}

# In the play editor, a value changed on the second screen but not saved.
edit_play() {
  e2e_start "'$E2E_BUILD/zirka'"
  e2e_wait_text "Z I R K A"
  e2e_type big.dat
  e2e_keys Enter
  e2e_wait_text "Select one :"
  e2e_type e
  e2e_wait_text "Play attribute probabilities for"
  e2e_keys PageDown
  e2e_wait_text "Gas/oil ratio"
  e2e_type 0.75
  e2e_wait_cursor "59 4"
}

# In the control file editor, the project name changed but not saved.
edit_control_file() {
  e2e_start "'$E2E_BUILD/zirksum'"
  e2e_wait_text "Name of aggregation control file"
  e2e_type basin.ctl
  e2e_keys Enter
  e2e_wait_text "Do what with this file ?"
  e2e_type e
  e2e_wait_text "Degree of dependency"
  e2e_wait_cursor "20 6"
  e2e_type "CHANGED"
  e2e_wait_cursor "27 6"
}

# The large play assessed with its count fractiles, until the counter runs.
count_fractiles() {
  local tries=100
  e2e_start "'$E2E_BUILD/zirka'"
  e2e_wait_text "Z I R K A"
  e2e_type big.dat
  e2e_keys Enter
  e2e_wait_text "Select one :"
  e2e_type a
  e2e_wait_text "Include number-of-accumulations computation? (Y/N) "
  e2e_type y
  e2e_wait_text "This is run number : "
  e2e_keys Enter
  while ((tries-- > 0)) && ! e2e_row 3 | grep -qE '^   OIL +[0-9]+ *$'; do sleep 0.1; done
  e2e_row 3 | grep -qE '^   OIL +[0-9]+ *$' || e2e_fail "the counter of the count fractiles did not appear"
}

for how in Ctrl-C TERM HUP QUIT USR1 USR2 ALRM; do
  edit_play
  interrupt "$how"
  expect_interrupted "$how" "$how in the play editor"
  e2e_check "$how in the play editor: last screen kept" "0.75" "$(e2e_text_at 55 4 4)"
  expect_files "$how in the play editor" BASIN.CTL BIG.DAT NORTH.AGG SOUTH.AGG

  edit_control_file
  interrupt "$how"
  expect_interrupted "$how" "$how in the control file editor"
  e2e_check "$how in the control file editor: last screen kept" "CHANGED" "$(e2e_text_at 20 6 7)"
  expect_files "$how in the control file editor" BASIN.CTL BIG.DAT NORTH.AGG SOUTH.AGG

  count_fractiles
  interrupt "$how"
  expect_interrupted "$how" "$how in the count fractiles"
  e2e_check "$how in the count fractiles: last screen kept" "   OIL" "$(e2e_text_at 1 3 6)"
  # The run's outputs were created at its start; they stay as far as they were written.
  expect_files "$how in the count fractiles" BASIN.CTL BIG.AGG BIG.DAT BIG.LIS NORTH.AGG SOUTH.AGG
  # The report holds the input summary written before the count fractiles began.
  e2e_check "$how in the count fractiles: the input summary kept" "I N P U T    S U M M A R Y" \
    "$(sed -n 5p "$E2E_WORK/BIG.LIS" | tr -d '\r')"
  e2e_check "$how in the count fractiles: nothing after it" 0 "$(grep -c "G E O L O G I C" "$E2E_WORK/BIG.LIS")"
  rm "$E2E_WORK/BIG.AGG" "$E2E_WORK/BIG.LIS"
done

# A resize in the middle of the count fractiles: the next step of the counter
# redraws the whole screen.
count_fractiles
e2e_stray STRAY
e2e_resize 100 30
e2e_wait_gone_text STRAY
e2e_check "resized during the count fractiles: progress title" "Assessing  $(e2e_dos_name "$E2E_WORK")\\BIG.DAT  ..." \
  "$(e2e_row 1 | sed 's/ *$//')"
e2e_row 3 | grep -qE '^   OIL +[0-9]+ *$' || e2e_fail "the counter is not on row 3 after the resize"
# The screen was cleared in the light green on black of the run's questions.
e2e_check "resized during the count fractiles: no red left" "fg=92 bg=40 blink=0" "$(e2e_style_at 1 12)"
e2e_running || e2e_fail "the count fractiles ended on the resize"
echo "ok: the count fractiles go on after the resize"
interrupt TERM
expect_interrupted TERM "TERM after the resize"
rm "$E2E_WORK/BIG.AGG" "$E2E_WORK/BIG.LIS"

# The terminal goes away (its tmux server ends): the program ends too, and
# nothing on disk changes.
edit_play
e2e_tmux kill-server
e2e_wait_gone
echo "ok: the play editor ends with its terminal"
expect_files "terminal gone in the play editor" BASIN.CTL BIG.DAT NORTH.AGG SOUTH.AGG

count_fractiles
e2e_tmux kill-server
e2e_wait_gone
echo "ok: the count fractiles end with their terminal"
expect_files "terminal gone in the count fractiles" BASIN.CTL BIG.AGG BIG.DAT BIG.LIS NORTH.AGG SOUTH.AGG
