# The worked example play assessed by the real zirka: the run's questions, the
# end screen with both file names, two copies queued, and both output files as
# the golden ones apart from the report's date and time.
. "$(dirname "$0")/lib.sh"

cp "$E2E_SOURCE/tests/fixtures/WORKED.DAT" "$E2E_WORK/WORKED.DAT"
# The DOS name of the working folder ("." in its name: not an extension).
dos_work="C:$(printf '%s' "$E2E_WORK" | tr '/a-z' '\\A-Z')"

e2e_start "'$E2E_BUILD/zirka'"
e2e_wait_text "Z I R K A"
e2e_type worked.dat
e2e_keys Enter
e2e_wait_text "Select one :"
e2e_type a
e2e_wait_text "COMPUTATION OF ESTIMATES"
e2e_wait_text "Include number-of-accumulations computation? (Y/N) "
e2e_type y
e2e_wait_text "This is run number : "
e2e_type E2E-7
e2e_keys Enter

e2e_wait_text "Print how many copies of output summary file (0..9) ? " 60
e2e_check "progress end" "... Done." "$(e2e_text_at 1 17 9)"
e2e_check "report name" "  Output summary file :   $dos_work\\WORKED.LIS  " \
  "$(e2e_text_at 1 19 $((39 + ${#dos_work})))"
e2e_check "aggregation data file name" "Aggregation data file :   $dos_work\\WORKED.AGG  " \
  "$(e2e_text_at 1 21 $((39 + ${#dos_work})))"
e2e_check "names on the green bar" "fg=30 bg=42 blink=0" "$(e2e_style_at 30 19)"
e2e_type 2
e2e_check "exit code" 0 "$(e2e_wait_end)"
e2e_check "print jobs" "$E2E_WORK/WORKED.LIS
$E2E_WORK/WORKED.LIS" "$(e2e_lp_calls)"

cmp "$E2E_WORK/WORKED.AGG" "$E2E_SOURCE/tests/fixtures/WORKED.AGG" || e2e_fail "WORKED.AGG differs from the golden file"
echo "ok: WORKED.AGG is byte for byte the golden file"

# The report: the header line carries this run's name, run number, date and
# time; every other byte is the golden file's.
header=$(head -n 1 "$E2E_WORK/WORKED.LIS")
pattern="^ZIRKA 91\.09    Assessment    ${dos_work//\\/\\\\}\\\\WORKED\.LIS    [ 1-3][0-9]-[A-Z][a-z][a-z]-[0-9]{4}    [ 12][0-9]:[0-5][0-9]:[0-5][0-9]      Run No\. E2E-7"$'\r'"\$"
[[ $header =~ $pattern ]] || e2e_fail "report header [$header]"
echo "ok: report header"
cmp <(tail -n +2 "$E2E_WORK/WORKED.LIS") <(tail -n +2 "$E2E_SOURCE/tests/fixtures/WORKED.LIS") ||
  e2e_fail "WORKED.LIS differs from the golden file after its header"
echo "ok: WORKED.LIS is the golden file after its header"
