# A control file built in the real zirksum: a new name, the project page, two
# components on the component pages, saved with "X"; the file is byte for
# byte what was typed. Then the saved file is edited again and aggregated with
# "A" from the editor's exit menu.
. "$(dirname "$0")/lib.sh"

fixtures=$E2E_SOURCE/tests/fixtures/aggregation
cp "$fixtures/NORTH.AGG" "$fixtures/SOUTH.AGG" "$E2E_WORK/"
dos_dir="C:$(printf '%s' "$E2E_WORK" | tr '/a-z' '\\A-Z')"
black_on_green="fg=30 bg=42 blink=0"

start_zirksum() { e2e_start "'$E2E_BUILD/zirksum'"; }

# ---- A new control file ----

start_zirksum
e2e_wait_text "Name of aggregation control file (new or old)"
e2e_check "title" "ZIRKSUM" "$(e2e_text_at 36 7 7)"
e2e_type basin.ctl
e2e_keys Enter
e2e_wait_text "does not exist. OK to create it?"
name="$dos_dir\\BASIN.CTL"
e2e_check "name display" " $name " "$(e2e_text_at 10 10 $((${#name} + 2)))"
e2e_check "name display colours" "$black_on_green" "$(e2e_style_at 10 10)"
e2e_check "creation question" " does not exist. OK to create it? " "$(e2e_text_at 10 12 34)"
[[ -e $E2E_WORK/BASIN.CTL ]] && e2e_fail "the creation probe left a file"
e2e_type y

# The project page of a new file.
e2e_wait_text "Degree of dependency"
e2e_check "edit frame" "  Editing file :  ██   $name" "$(e2e_text_at 1 1 $((23 + ${#name})))"
e2e_check "project name label" "    Project name  " "$(e2e_text_at 1 6 18)"
e2e_check "new dependency" "0.0" "$(e2e_text_at 31 18 3)"
e2e_wait_cursor "20 6"
echo "ok: cursor in the project name"
e2e_type "Basin study"
e2e_keys Enter
e2e_type "North and South"
e2e_keys Enter
e2e_type ".5"
e2e_keys Enter PageDown

# The first component page.
e2e_wait_text "COMPONENTS OF THE AGGREGATION"
e2e_check "slot 1 number" "  1 " "$(e2e_text_at 11 7 4)"
e2e_check "slot 8 number" "  8 " "$(e2e_text_at 11 21 4)"
e2e_check "slot bar" "$black_on_green" "$(e2e_style_at 15 7)"
e2e_wait_cursor "16 7"
echo "ok: cursor in slot 1"
e2e_type north.agg
e2e_keys Enter
e2e_type south.agg
e2e_keys Enter
# A file that is not there is refused and slot 3 is edited again.
e2e_type none.agg
e2e_keys Enter
e2e_wait_text "No such file"
e2e_check "refusal on the message line" "  No such file  " "$(e2e_text_at 32 23 16)"
e2e_wait_cursor "16 11"
echo "ok: cursor back in slot 3"
e2e_keys Space Enter  # one blank empties the slot again
e2e_keys Escape

e2e_wait_text "X = Exit and save file (no aggregation)"
e2e_check "exit menu title" "Do what with this file ?" "$(e2e_text_at 20 7 24)"
e2e_wait_cursor "33 19"
echo "ok: cursor after Select one"
e2e_type x
e2e_check "exit code after X" 0 "$(e2e_wait_end)"
e2e_check "screen cleared after X" "" "$(e2e_screen | sed -n 1,24p | tr -d ' \n')"

expected=$(printf 'ZIRKSUMSCR.911\r\nBasin study\r\nNorth and South\r\n0.5\r\nnorth.agg\r\nsouth.agg\r\n' | od -An -c)
e2e_check "saved control file" "$expected" "$(od -An -c "$E2E_WORK/BASIN.CTL")"

# ---- The saved file edited again and aggregated ----

start_zirksum
e2e_wait_text "Name of aggregation control file (new or old)"
e2e_type basin.ctl
e2e_keys Enter
e2e_wait_text "A = Aggregate the plays"
e2e_type e
e2e_wait_text "Degree of dependency"
e2e_check "loaded project name" "Basin study" "$(e2e_text_at 20 6 11)"
e2e_check "loaded aggregation name" "North and South" "$(e2e_text_at 20 10 15)"
e2e_check "loaded dependency" "0.5" "$(e2e_text_at 31 18 3)"
e2e_keys PageDown
e2e_wait_text "COMPONENTS OF THE AGGREGATION"
e2e_check "loaded slot 1" "north.agg" "$(e2e_text_at 16 7 9)"
e2e_check "loaded slot 2" "south.agg" "$(e2e_text_at 16 9 9)"
e2e_keys Escape
e2e_wait_text "A = Aggregate plays (and save file)"
e2e_type a
e2e_wait_text "This is run number :"
e2e_type 1
e2e_keys Enter
e2e_wait_text "Print how many copies of output summary file (0..9) ? "
e2e_type 0
e2e_check "exit code after the run" 0 "$(e2e_wait_end)"
[[ -s $E2E_WORK/BASIN.AGL ]] || e2e_fail "no output summary file BASIN.AGL"
echo "ok: BASIN.AGL written"
[[ -s $E2E_WORK/BASIN.AGG ]] || e2e_fail "no aggregation data file BASIN.AGG"
e2e_check "aggregation data file tag" "ZIRKSUM.918" "$(head -n 1 "$E2E_WORK/BASIN.AGG" | tr -d '\r')"
e2e_check "aggregation data file lines" 66 "$(wc -l < "$E2E_WORK/BASIN.AGG")"
e2e_check "control file as saved" "$expected" "$(od -An -c "$E2E_WORK/BASIN.CTL")"
e2e_check "no print jobs" "" "$(e2e_lp_calls)"
