# A play whose inputs fail a check of the assessment, assessed in the real
# zirka from the file menu: the run stops with its message on row 24, which is
# still readable after the program has ended, the exit code is 0, the outputs
# of an earlier run are left empty and the play data file is untouched.
. "$(dirname "$0")/lib.sh"

# The sample play with a hydrocarbon source probability (line 8) above 1.
sed '8s/^0\.9\r$/1.0001\r/' "$E2E_SOURCE/tests/fixtures/WORKED.DAT" > "$E2E_WORK/PLAY.DAT"
e2e_check "the play's line 8" "1.0001" "$(sed -n 8p "$E2E_WORK/PLAY.DAT" | tr -d '\r')"
cp "$E2E_WORK/PLAY.DAT" "$E2E_DIR/PLAY.DAT.before"
printf 'an earlier report\r\n' > "$E2E_WORK/PLAY.LIS"
printf 'an earlier aggregation data file\r\n' > "$E2E_WORK/PLAY.AGG"

e2e_start "'$E2E_BUILD/zirka'"
e2e_wait_text "Z I R K A"
e2e_type play.dat
e2e_keys Enter
e2e_wait_text "Select one :"
e2e_type a
e2e_wait_text "Include number-of-accumulations computation? (Y/N) "
e2e_type y
e2e_wait_text "This is run number : "
e2e_type R-3
e2e_keys Enter
e2e_check "exit code" 0 "$(e2e_wait_end)"

# The message: 35 characters, so centred from column 37 - 35 div 2 = 20 between
# two blanks on each side, blinking black on light grey; the rest of row 24
# cleared in white on black.
message='Illegal source probability "1.0001"'
e2e_check "message readable after the end" "  $message  " "$(e2e_text_at 20 24 39)"
e2e_check "message colours" "fg=30 bg=47 blink=1" "$(e2e_style_at 22 24)"
e2e_check "row 24 cleared before the message" "                   " "$(e2e_text_at 1 24 19)"
e2e_check "left of the message" "fg=97 bg=40 blink=0" "$(e2e_style_at 1 24)"
e2e_check "the run screen above it kept" "COMPUTATION OF ESTIMATES" "$(e2e_text_at 27 13 24)"
e2e_check "the run number typed" "This is run number : R-3" "$(e2e_text_at 44 22 24)"
e2e_check "prompt below the message" "E2E-PROMPT\$" "$(e2e_text_at 1 25 11)"
e2e_check "colours reset for the prompt" "fg=39 bg=49 blink=0" "$(e2e_style_at 1 25)"

e2e_check "report left empty" 0 "$(wc -c < "$E2E_WORK/PLAY.LIS")"
e2e_check "aggregation data file left empty" 0 "$(wc -c < "$E2E_WORK/PLAY.AGG")"
cmp "$E2E_WORK/PLAY.DAT" "$E2E_DIR/PLAY.DAT.before" || e2e_fail "PLAY.DAT was changed"
echo "ok: PLAY.DAT untouched"
e2e_check "files in the folder" "PLAY.AGG PLAY.DAT PLAY.LIS" "$(cd "$E2E_WORK" && echo *)"
e2e_check "no print jobs" "" "$(e2e_lp_calls)"
