# A play with the largest numbers of accumulations assessed by the real zirka
# with its count fractiles: every commodity's line ends on the counter of its
# searches, and both output files are the golden ones (the report's date and
# time aside). The goldens were written by the step-by-step searches, which
# took more than a minute on this play.
. "$(dirname "$0")/lib.sh"

fixtures=$E2E_SOURCE/tests/fixtures
awk 'NR >= 34 && NR <= 40 { split("1000 2000 4000 8000 16000 24000 32767", n, " "); printf "%s \r\n", n[NR - 33]; next }
     { print }' "$fixtures/WORKED.DAT" > "$E2E_WORK/LARGE.DAT"
e2e_check "counts of the large play" "1000 2000 4000 8000 16000 24000 32767" \
  "$(sed -n 34,40p "$E2E_WORK/LARGE.DAT" | tr -d '\r' | xargs)"
dos_work=$(e2e_dos_name "$E2E_WORK")

e2e_start "'$E2E_BUILD/zirka'"
e2e_wait_text "Z I R K A"
e2e_type large.dat
e2e_keys Enter
e2e_wait_text "Select one :"
e2e_type a
e2e_wait_text "Include number-of-accumulations computation? (Y/N) "
e2e_type y
e2e_wait_text "This is run number : "
e2e_type LARGE
e2e_keys Enter
e2e_wait_text "Print how many copies of output summary file (0..9) ? " 300

# Each line keeps the last counter shown: the sum of the commodity's five
# count fractiles in the report (oil 1013 + 2045 + 4091 + 8164 + 12283).
e2e_check "progress title" "Assessing  $dos_work\\LARGE.DAT  ..." "$(e2e_row 1 | sed 's/ *$//')"
e2e_check "the counters at the end" "   OIL   27596
   NONASSOCIATED GAS   19495
   ASSOCIATED-DISSOLVED GAS   27596
   TOTAL GAS   47005
   NGL for NONASSOCIATED GAS   19495
   NGL for ASSOCIATED-DISSOLVED GAS   27596
   TOTAL NGL   47005" "$(for row in 3 5 7 9 11 13 15; do e2e_row $row | sed 's/ *$//'; done)"
e2e_check "progress end" "... Done." "$(e2e_text_at 1 17 9)"
e2e_type 0
e2e_check "exit code" 0 "$(e2e_wait_end)"

cmp "$E2E_WORK/LARGE.AGG" "$fixtures/LARGE.AGG" || e2e_fail "LARGE.AGG differs from the golden file"
echo "ok: LARGE.AGG is byte for byte the golden file"
cmp <(e2e_mask_clock < "$E2E_WORK/LARGE.LIS" | sed "1s|${dos_work//\\/\\\\}|DIR|") \
  <(e2e_mask_clock < "$fixtures/LARGE.LIS" | sed '1s|C:\\[^ ]*\\LARGE|DIR\\LARGE|') ||
  e2e_fail "LARGE.LIS differs from the golden file"
echo "ok: LARGE.LIS is the golden file but for its folder, date and time"
