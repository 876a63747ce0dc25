# The play program's title screen, a reserved name and the end from the shell.
. "$(dirname "$0")/lib.sh"

e2e_start "'$E2E_BUILD/zirka'"
e2e_wait_text "Z I R K A"

black_on_cyan="fg=30 bg=46 blink=0"
black_on_green="fg=30 bg=42 blink=0"
e2e_check "title" "Z I R K A" "$(e2e_text_at 36 4 9)"
e2e_check "title colours" "$black_on_cyan" "$(e2e_style_at 36 4)"
e2e_check "title box from column 16" "$black_on_cyan" "$(e2e_style_at 16 2)"
e2e_check "title box to column 63" "$black_on_cyan" "$(e2e_style_at 63 11)"
e2e_check "double line across the box" "$(printf '═%.0s' {1..48})" "$(e2e_text_at 16 8 48)"
e2e_check "version" "Version 91.09" "$(e2e_text_at 34 10 13)"
e2e_check "version colours" "$black_on_cyan" "$(e2e_style_at 34 10)"
e2e_check "prompt line" "Name of data file (either new or old file)" "$(e2e_text_at 18 23 42)"
e2e_check "input bar starts at column 19" "$black_on_green" "$(e2e_style_at 19 24)"
e2e_check "input bar ends at column 58" "$black_on_green" "$(e2e_style_at 58 24)"
e2e_check "left of the input bar" "fg=92 bg=40 blink=0" "$(e2e_style_at 18 24)"
e2e_check "right of the input bar" "fg=92 bg=40 blink=0" "$(e2e_style_at 59 24)"
e2e_check "cursor in the input bar" "20 24" "$(e2e_cursor)"

# A reserved device name: the completed name is shown, then the message.
e2e_type con
e2e_keys Enter
e2e_wait_text "conflicts with a reserved DOS name."
name="C:$(printf '%s' "$E2E_WORK" | tr '/a-z' '\\A-Z')\\CON"
e2e_check "name display" "   $name   " "$(e2e_text_at 10 9 $((${#name} + 6)))"
e2e_check "name display colours" "$black_on_green" "$(e2e_style_at 10 9)"
e2e_check "reserved name message" "conflicts with a reserved DOS name.  RETURN to continue ..." \
  "$(e2e_text_at 10 12 59)"

# Return goes back to the title screen; an empty name ends the program.
e2e_keys Enter
e2e_wait_text "Z I R K A"
e2e_keys Enter
e2e_check "exit code of an empty name" 0 "$(e2e_wait_end)"
modes=$(e2e_modes)
[[ " $modes " =~ [[:space:]]echo[[:space:]] ]] || e2e_fail "echo is not on again: $modes"
echo "ok: echo on again after the end"
# The shell clears the screen as it ends; the prompt comes below it.
e2e_check "screen cleared at the end" "" "$(e2e_screen | sed -n 1,24p | tr -d ' \n')"
e2e_check "prompt below the screen" "E2E-PROMPT\$" "$(e2e_text_at 1 25 11)"
