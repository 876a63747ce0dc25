# The terminal back end through the real program: the start checks, Ctrl-C.
. "$(dirname "$0")/lib.sh"

zirka=$E2E_BUILD/zirka

# A terminal smaller than 80 x 24: one line of explanation, exit code 1.
e2e_start "'$zirka'" 60 20
e2e_check "exit code on 60 x 20" 1 "$(e2e_wait_end)"
e2e_check "explanation on 60 x 20" "The terminal is 60 x 20; it must be at least 80 columns x 24 rows." \
  "$(cat "$E2E_DIR/stderr")"
e2e_check "explanation is one line" 1 "$(wc -l < "$E2E_DIR/stderr")"
e2e_check "explanation shown from row 1" "The terminal is 60 x 20; it must be at least 80 columns x 24" \
  "$(e2e_row 1 | sed 's/ *$//')"

# Standard input that is not a terminal: the line on standard error, exit code 1, nothing drawn.
"$zirka" < /dev/null > "$E2E_DIR/out" 2> "$E2E_DIR/err"
e2e_check "exit code without a terminal" 1 "$?"
e2e_check "explanation without a terminal" "Standard input and output must be a terminal." "$(cat "$E2E_DIR/err")"
e2e_check "nothing written to standard output" 0 "$(wc -c < "$E2E_DIR/out")"

# Ctrl-C during a key wait: exit code 255, modes restored, the last screen
# still there and the prompt below it.
e2e_start "'$zirka'"
e2e_wait_text "Z I R K A"
e2e_keys C-c
e2e_check "exit code after Ctrl-C" 255 "$(e2e_wait_end)"
modes=$(e2e_modes)
[[ " $modes " =~ [[:space:]]echo[[:space:]] ]] || e2e_fail "echo is not on again: $modes"
[[ " $modes " =~ [[:space:]]icanon[[:space:]] ]] || e2e_fail "icanon is not on again: $modes"
echo "ok: echo and icanon on again after Ctrl-C"
e2e_check "last screen kept after Ctrl-C" "Z I R K A" "$(e2e_text_at 36 4 9)"
e2e_check "prompt below the screen" "E2E-PROMPT\$" "$(e2e_text_at 1 25 11)"
e2e_check "colours reset for the prompt" "fg=39 bg=49 blink=0" "$(e2e_style_at 1 25)"
