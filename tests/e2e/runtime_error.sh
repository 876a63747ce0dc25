# A run-time error report in the real programs: the report's name is taken by
# a folder, so creating it fails with access denied. The report stays
# readable on the screen after the program has ended, the same line is
# written to standard error, the exit code is the error's number 5, the
# terminal is restored and the inputs are untouched. A name with escape
# sequences is written to standard error in a visible form, by zirkatool
# too; standard error in a broken pipe does not change the exit code.
. "$(dirname "$0")/lib.sh"

fixtures=$E2E_SOURCE/tests/fixtures
dos_work=$(e2e_dos_name "$E2E_WORK")
start_attr="fg=37 bg=40 blink=0"

# expect_report_after_end WHAT REPORT: after the end, standard error holds the
# report as one line; the terminal wrote that line below the last screen, so
# the screen moved up one row: the report of row 24 now stands on row 23, in
# the start attribute, the copy from standard error on row 24, the prompt on 25.
expect_report_after_end() {
  e2e_check "$1: exit code" 5 "$(e2e_wait_end)"
  e2e_check "$1: standard error" "$2" "$(cat "$E2E_DIR/stderr")"
  e2e_check "$1: one line on standard error" 1 "$(wc -l < "$E2E_DIR/stderr")"
  e2e_check "$1: report readable after the end" "$2" "$(e2e_text_at 1 23 ${#2})"
  e2e_check "$1: rest of its row blank" "" "$(e2e_row 23 | cut -c $((${#2} + 1))- | tr -d ' ')"
  e2e_check "$1: report colours" "$start_attr" "$(e2e_style_at 1 23)"
  e2e_check "$1: standard error's copy below it" "$2" "$(e2e_text_at 1 24 ${#2})"
  e2e_check "$1: prompt below" "E2E-PROMPT\$" "$(e2e_text_at 1 25 11)"
  e2e_check "$1: terminal modes restored" "$(e2e_modes_before)" "$(e2e_modes)"
}

# zirka: the play's report name PLAY.LIS is a folder.
cp "$fixtures/WORKED.DAT" "$E2E_WORK/PLAY.DAT"
mkdir "$E2E_WORK/PLAY.LIS"
e2e_start "'$E2E_BUILD/zirka'"
e2e_assess play.dat R-5
expect_report_after_end "zirka" "Runtime error 5 at create $dos_work\\PLAY.LIS."
e2e_check "zirka: the run screen above kept" "COMPUTATION OF ESTIMATES" "$(e2e_text_at 27 12 24)"
cmp "$E2E_WORK/PLAY.DAT" "$fixtures/WORKED.DAT" || e2e_fail "PLAY.DAT was changed"
echo "ok: PLAY.DAT untouched"
e2e_check "zirka: files in the folder" "PLAY.DAT PLAY.LIS" "$(cd "$E2E_WORK" && echo *)"

# zirksum: the control file's report name BASIN.AGL is a folder.
cp "$fixtures/aggregation/NORTH.AGG" "$E2E_WORK/"
printf 'ZIRKSUMSCR.911\r\nBASIN STUDY 1991\r\nNORTH PLAYS\r\n0.5\r\nNORTH.AGG\r\n' > "$E2E_WORK/BASIN.CTL"
cp "$E2E_WORK/BASIN.CTL" "$E2E_DIR/BASIN.CTL.before"
mkdir "$E2E_WORK/BASIN.AGL"
e2e_start "'$E2E_BUILD/zirksum'"
e2e_wait_text "Name of aggregation control file"
e2e_type basin.ctl
e2e_keys Enter
e2e_wait_text "Do what with this file ?"
e2e_type a
expect_report_after_end "zirksum" "Runtime error 5 at create $dos_work\\BASIN.AGL."
cmp "$E2E_WORK/BASIN.CTL" "$E2E_DIR/BASIN.CTL.before" || e2e_fail "BASIN.CTL was changed"
cmp "$E2E_WORK/NORTH.AGG" "$fixtures/aggregation/NORTH.AGG" || e2e_fail "NORTH.AGG was changed"
echo "ok: the control file and its component untouched"
e2e_check "zirksum: no aggregation data file" "" "$(cd "$E2E_WORK" && ls BASIN.AGG 2> /dev/null)"

# zirka in a working folder whose name is an escape sequence that clears
# the screen: the screen shows it as code page 437 pictures, standard error
# in its visible form, so the copy on standard error does not clear the
# terminal.
hostile=$'\e[2J'
mkdir "$E2E_WORK/$hostile" "$E2E_WORK/$hostile/PLAY.LIS"
cp "$fixtures/WORKED.DAT" "$E2E_WORK/$hostile/PLAY.DAT"
e2e_start "sh -c 'cd \"\$1\" && exec \"\$2\"' sh '$E2E_WORK/$hostile' '$E2E_BUILD/zirka'"
e2e_assess play.dat
e2e_check "escapes in a name: exit code" 5 "$(e2e_wait_end)"
e2e_check "escapes in a name: standard error" "Runtime error 5 at create $dos_work\\^[[2J\\PLAY.LIS." \
  "$(cat "$E2E_DIR/stderr")"
shown="Runtime error 5 at create $dos_work\\←[2J\\PLAY.LIS."
e2e_check "escapes in a name: pictures on the screen" "$shown" "$(e2e_text_at 1 23 ${#shown})"
e2e_check "escapes in a name: the run screen above kept" "COMPUTATION OF ESTIMATES" "$(e2e_text_at 27 12 24)"

# One rule for every program: a folder's name that retitles the terminal
# (ESC ] ... BEL) and ends in a raw 0x9B, a terminal's CSI, is shown alike on
# the standard error of zirka and of zirkatool.
retitle=$'\e]0;T\a\x9b'
mkdir "$E2E_WORK/$retitle" "$E2E_WORK/$retitle/PLAY.LIS"
cp "$fixtures/WORKED.DAT" "$E2E_WORK/$retitle/PLAY.DAT"
e2e_start "sh -c 'cd \"\$1\" && exec \"\$2\"' sh '$E2E_WORK/$retitle' '$E2E_BUILD/zirka'"
e2e_assess play.dat
visible="Runtime error 5 at create $dos_work\\^[]0;T^G<9B>\\PLAY.LIS."
e2e_check "controls in a name: exit code" 5 "$(e2e_wait_end)"
e2e_check "controls in a name: zirka's standard error" "$visible" "$(cat "$E2E_DIR/stderr")"
(cd "$E2E_WORK/$retitle" && "$E2E_BUILD/zirkatool" assess PLAY.DAT 2> "$E2E_DIR/tool-stderr")
e2e_check "controls in a name: zirkatool's standard error" "zirkatool: PLAY.DAT: $visible" \
  "$(cat "$E2E_DIR/tool-stderr")"

# zirka with its standard error in a pipe that no one reads any more: the
# copy of the report cannot be written there, and the program still ends
# with the error's number, not by the broken pipe's signal.
e2e_start "bash -c '\"\$0\" 2>&1 > /dev/tty | true; exit \${PIPESTATUS[0]}' '$E2E_BUILD/zirka'"
e2e_assess play.dat
e2e_check "standard error in a broken pipe: exit code" 5 "$(e2e_wait_end)"
e2e_check "standard error in a broken pipe: report on the screen" "Runtime error 5 at create $dos_work\\PLAY.LIS." \
  "$(e2e_text_at 1 24 $((${#dos_work} + 36)))"
