# The terminal back end through the real programs: the start checks (size,
# standard input and output), Ctrl-C, a resize while a screen is shown, pasted
# text, the control keys that are editing keys, escape sequences split by a
# slow link (ESCDELAY), and a flood of refused keys.
. "$(dirname "$0")/lib.sh"

zirka=$E2E_BUILD/zirka
zirksum=$E2E_BUILD/zirksum

# expect_restored WHAT: the terminal's modes after the end are those from
# before the start, and the cursor is shown.
expect_restored() {
  [[ -s $E2E_DIR/stty.before ]] || e2e_fail "$1: the modes before the start were not recorded"
  e2e_check "$1: terminal modes as before" "$(e2e_modes_before)" "$(e2e_modes)"
  e2e_check "$1: cursor shown" 1 "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_flag}')"
}

# columns FROM TO: the characters of each line of standard input from column
# FROM to column TO (lines are cut by characters, not bytes).
columns() {
  local line
  while IFS= read -r line; do printf '%s\n' "${line:$(($1 - 1)):$(($2 - $1 + 1))}"; done
}

# edit_play [COMMAND]: zirka (or COMMAND) started on PLAY.DAT in the play
# editor, its cursor in the first field.
edit_play() {
  e2e_start "${1:-'$zirka'}"
  e2e_wait_text "Z I R K A"
  e2e_type play.dat
  e2e_keys Enter
  e2e_wait_text "Select one :"
  e2e_type e
  e2e_wait_text "Play attribute probabilities for"
  e2e_wait_cursor "19 4"
}

# quit_editor WHAT: ESC, Q in the exit menu, and exit code 0.
quit_editor() {
  e2e_keys Escape
  e2e_wait_text "Q = Quit without saving"
  e2e_type q
  e2e_check "exit code $1" 0 "$(e2e_wait_end)"
}

# ---- Start checks ----

# A terminal smaller than 80 x 24: one line of explanation, exit code 1.
for size in "60 20" "79 25" "80 23"; do
  read -r cols rows <<< "$size"
  for program in zirka zirksum; do
    e2e_start "'$E2E_BUILD/$program'" "$cols" "$rows"
    e2e_check "exit code of $program on $cols x $rows" 1 "$(e2e_wait_end)"
    explanation="The terminal is $cols x $rows; it must be at least 80 columns x 24 rows."
    e2e_check "explanation of $program on $cols x $rows" "$explanation" "$(cat "$E2E_DIR/stderr")"
    e2e_check "explanation is one line" 1 "$(wc -l < "$E2E_DIR/stderr")"
    e2e_check "modes untouched on $cols x $rows" "$(e2e_modes_before)" "$(e2e_modes)"
  done
done
e2e_check "explanation shown on row 1" "The terminal is 80 x 23; it must be at least 80 columns x 24 rows." \
  "$(e2e_row 1 | sed 's/ *$//')"

# Standard input or output that is not a terminal: the line on standard
# error, exit code 1, nothing drawn.
"$zirka" < /dev/null > "$E2E_DIR/out" 2> "$E2E_DIR/err"
e2e_check "exit code without a terminal" 1 "$?"
e2e_check "explanation without a terminal" "Standard input and output must be a terminal." "$(cat "$E2E_DIR/err")"
e2e_check "nothing written to standard output" 0 "$(wc -c < "$E2E_DIR/out")"
for redirection in "< /dev/null" "> '$E2E_DIR/out'"; do
  rm -f "$E2E_DIR/out"
  e2e_start "'$zirksum' $redirection"
  e2e_check "exit code with $redirection" 1 "$(e2e_wait_end)"
  e2e_check "explanation with $redirection" "Standard input and output must be a terminal." "$(cat "$E2E_DIR/stderr")"
  e2e_check "modes untouched with $redirection" "$(e2e_modes_before)" "$(e2e_modes)"
  e2e_check "nothing drawn with $redirection" "Standard input and output must be a terminal.
E2E-PROMPT\$" "$(e2e_screen | sed 's/ *$//' | grep -v '^$')"
done
e2e_check "nothing written to a redirected output" 0 "$(wc -c < "$E2E_DIR/out")"

# Exactly 80 x 24 is enough; row 25 is missing, so the end scrolls a new line
# in below the last screen for the prompt.
e2e_start "'$zirka'" 80 24
e2e_wait_text "Z I R K A"
e2e_check "title on 80 x 24" "Z I R K A" "$(e2e_text_at 36 4 9)"
e2e_check "input bar on row 24" "fg=30 bg=42 blink=0" "$(e2e_style_at 19 24)"
e2e_keys C-c
e2e_check "exit code after Ctrl-C on 80 x 24" 255 "$(e2e_wait_end)"
e2e_check "last screen scrolled up by one" "Z I R K A" "$(e2e_text_at 36 3 9)"
e2e_check "prompt on the new line" "E2E-PROMPT\$" "$(e2e_text_at 1 24 11)"
expect_restored "Ctrl-C on 80 x 24"

# ---- Ctrl-C during a key wait ----

# Exit code 255, modes restored, the last screen still there and the prompt below it.
e2e_start "'$zirka'"
e2e_wait_text "Z I R K A"
e2e_keys C-c
e2e_check "exit code after Ctrl-C" 255 "$(e2e_wait_end)"
expect_restored "Ctrl-C"
e2e_check "last screen kept after Ctrl-C" "Z I R K A" "$(e2e_text_at 36 4 9)"
e2e_check "prompt below the screen" "E2E-PROMPT\$" "$(e2e_text_at 1 25 11)"
e2e_check "colours reset for the prompt" "fg=39 bg=49 blink=0" "$(e2e_style_at 1 25)"

# ---- A resize while the editor shows its second screen ----

cp "$E2E_SOURCE/tests/fixtures/WORKED.DAT" "$E2E_WORK/PLAY.DAT"
edit_play
e2e_keys PageDown
e2e_wait_text "Gas/oil ratio"
e2e_type 0.75
e2e_wait_cursor "59 4"
e2e_screen > "$E2E_DIR/shown.txt"
e2e_screen -e > "$E2E_DIR/shown.sgr"

# Smaller than the screen: what fits is drawn again, nothing breaks.
e2e_stray STRAY-ONE
e2e_resize 60 20
e2e_wait_gone_text STRAY-ONE
e2e_check "60 x 20: rows 1 to 20 redrawn as far as they fit" "$(sed -n 1,20p "$E2E_DIR/shown.txt" | columns 1 60)" \
  "$(e2e_screen | sed -n 1,20p)"
e2e_running || e2e_fail "the program ended on the resize"

# Larger: the whole screen at the top left, the rest of the terminal empty.
e2e_stray STRAY-TWO
e2e_resize 100 30
e2e_wait_gone_text STRAY-TWO
e2e_check "100 x 30: the 80 x 24 screen redrawn" "$(sed -n 1,24p "$E2E_DIR/shown.txt")" \
  "$(e2e_screen | sed -n 1,24p | columns 1 80)"
e2e_check "100 x 30: right of the screen empty" "" "$(e2e_screen | columns 81 100 | tr -d ' \n')"
e2e_check "100 x 30: below the screen empty" "" "$(e2e_screen | sed -n 25,30p | tr -d ' \n')"
e2e_wait_cursor "59 4"

# Back to 80 x 25: every cell and colour as before.
e2e_stray STRAY-THREE
e2e_resize 80 25
e2e_wait_gone_text STRAY-THREE
e2e_check "80 x 25: cells and colours as shown before" "$(cat "$E2E_DIR/shown.sgr")" "$(e2e_screen -e)"
e2e_wait_cursor "59 4"

# The editor goes on as if nothing had happened.
e2e_keys Escape
e2e_wait_text "X = Exit and save file (no assessment)"
e2e_type x
e2e_check "exit code after the resizes" 0 "$(e2e_wait_end)"
e2e_check "conditional probability saved" "0.75" "$(sed -n 12p "$E2E_WORK/PLAY.DAT" | tr -d '\r')"
expect_restored "after the resizes"

# ---- Pasted text ----

# The sample play's values pasted into the editor's screens, a screen at a
# time, line ends as Return: no keystroke is lost, the saved file is the
# sample play byte for byte.
rm -f "$E2E_WORK/PLAY.DAT"
e2e_start "'$zirka'"
e2e_wait_text "Z I R K A"
e2e_paste $'play.dat\n'
e2e_wait_text "does not exist.  OK to create it? "
e2e_type y
e2e_wait_text "Move cursor to desired units, press Return"
e2e_keys Enter
e2e_wait_text "Play attribute probabilities for"
e2e_paste $'Sample Play\nSample Basin\n42\nA. Geologist\n1 Sep 1991\n0.9\n0.8\n1\n1'
e2e_wait_cursor "59 21"
e2e_check "pasted play name" "Sample Play" "$(e2e_text_at 19 4 11)"
e2e_check "pasted evaluator" "A. Geologist" "$(e2e_text_at 19 10 12)"
e2e_keys PageDown
e2e_wait_text "Gas/oil ratio"
e2e_paste $'0.6\n1000\n0.4\n20\n40\n50\n3\n5'
e2e_wait_cursor "56 20"
e2e_keys PageDown
e2e_wait_text "FRACTILES for GEOLOGIC VARIABLES"
e2e_paste "$(printf '%s\n' 1 2 4 8 16 32 64 2 4 8 16 32 64 128 0 2 10 0 8 10 2 4 6 8 10 12 14)"$'\n'
e2e_wait_cursor "14 16"
e2e_check "pasted gas sizes" "2       █4       █8       █16      █32      █64      █128     " "$(e2e_text_at 14 10 62)"
e2e_keys Escape
e2e_wait_text "X = Exit and save file (no assessment)"
e2e_type x
e2e_check "exit code after pasting" 0 "$(e2e_wait_end)"
cmp "$E2E_WORK/PLAY.DAT" "$E2E_SOURCE/tests/fixtures/WORKED.DAT" || e2e_fail "the pasted play differs from the sample play"
echo "ok: the pasted play is byte for byte the sample play"

# ---- Control keys are editing keys ----

# Ctrl-Z is PgDn and Ctrl-Q PgUp (no suspend, no flow control), Ctrl-S is
# Left and Ctrl-X Down, Ctrl-\ is a refused key (no quit): the program goes on.
edit_play
e2e_keys C-z
e2e_wait_text "Gas/oil ratio"
echo "ok: Ctrl-Z is PgDn"
e2e_keys 'C-\'
e2e_keys C-q
e2e_wait_text "Play attribute probabilities for"
echo "ok: Ctrl-\\ did not end the program, Ctrl-Q is PgUp"
e2e_wait_cursor "19 4"
e2e_keys C-s
e2e_type N
e2e_wait_cursor "20 4"
e2e_check "typing shown after Ctrl-S" "N          " "$(e2e_text_at 19 4 11)"
e2e_keys C-x
e2e_wait_cursor "19 6"
echo "ok: Ctrl-X is Down"
quit_editor "after the control keys"
expect_restored "after the control keys"
cmp "$E2E_WORK/PLAY.DAT" "$E2E_SOURCE/tests/fixtures/WORKED.DAT" || e2e_fail "PLAY.DAT changed without saving"
echo "ok: PLAY.DAT as it was"

# ---- Escape sequences split by a slow link ----

# ESC, then the rest of Up ("[A") or of F2 ("OQ") 500 ms later, past the
# 100 ms that an escape sequence may take: the ESC alone opens the exit menu
# and the late rest is dropped, so its "A" does not assess and its "Q" does
# not quit. A "z" typed behind it (its "Bad key" message) shows that the
# keys before it were taken.
edit_play
for rest in "[A" "OQ"; do
  e2e_keys Escape
  sleep 0.5
  e2e_type "$rest"
  e2e_type z
  e2e_wait_text 'Bad key "Z"'
  e2e_check "ESC and a late \"$rest\": the exit menu" "Do what with this file ?" "$(e2e_text_at 20 7 24)"
  e2e_running || e2e_fail "ESC and a late \"$rest\" ended the program"
  e2e_type e
  e2e_wait_text "Play attribute probabilities for"
done
quit_editor "after the late rests"
cmp "$E2E_WORK/PLAY.DAT" "$E2E_SOURCE/tests/fixtures/WORKED.DAT" || e2e_fail "PLAY.DAT changed after the late rests"
e2e_check "nothing assessed after the late rests" "PLAY.DAT" "$(cd "$E2E_WORK" && echo *)"

# With ESCDELAY=1000 the same ESC and "[B" 300 ms later are still one key,
# Down: the cursor goes to the next field.
edit_play "env ESCDELAY=1000 '$zirka'"
e2e_keys Escape
sleep 0.3
e2e_type "[B"
e2e_wait_cursor "19 6"
echo "ok: with ESCDELAY=1000, ESC and [B 300 ms apart are Down"
quit_editor "with ESCDELAY=1000"

# ---- A flood of refused keys ----

# 2,000 pasted Ctrl-A, each refused with a beep, then a 7: the beeps do not
# wait while keys are waiting, so the 7 shows at once (at 300 ms a beep, the
# flood would take ten minutes).
edit_play
e2e_paste "$(printf '\001%.0s' $(seq 2000))7"
e2e_wait_cursor "20 4" 20
e2e_check "the key behind the flood" "7          " "$(e2e_text_at 19 4 11)"
quit_editor "after the flood"
