# The round trip through both real programs: zirka assesses the worked
# example's play, zirksum aggregates its aggregation data file with another
# play, and that aggregate is aggregated again with a third play.
. "$(dirname "$0")/lib.sh"

fixtures=$E2E_SOURCE/tests/fixtures
cp "$fixtures/WORKED.DAT" "$E2E_WORK/PLAY7"
cp "$fixtures/aggregation/NORTH.AGG" "$fixtures/aggregation/SOUTH.AGG" "$E2E_WORK/"
control() { printf 'ZIRKSUMSCR.911\r\n%s\r\n%s\r\n%s\r\n' "$1" "$2" "$3"; shift 3; printf '%s\r\n' "$@"; }

# aggregate CONTROL: runs zirksum on a saved control file, run number R, no copies.
aggregate() {
  e2e_start "'$E2E_BUILD/zirksum'"
  e2e_wait_text "Name of aggregation control file"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_text "Do what with this file ?"
  e2e_type a
  e2e_wait_text "This is run number :"
  e2e_type R
  e2e_keys Enter
  e2e_wait_text "Print how many copies" 20
  e2e_type 0
  e2e_check "exit code of the aggregation of $1" 0 "$(e2e_wait_end)"
}

e2e_start "'$E2E_BUILD/zirka'"
e2e_wait_text "Z I R K A"
e2e_type play7
e2e_keys Enter
e2e_wait_text "Assess the play"
e2e_type a
e2e_wait_text "Include number-of-accumulations computation? (Y/N)"
e2e_type n
e2e_wait_text "This is run number :"
e2e_keys Enter
e2e_wait_text "Print how many copies" 20
e2e_type 0
e2e_check "exit code of the assessment" 0 "$(e2e_wait_end)"
e2e_check "lines of PLAY7.AGG" 66 "$(wc -l < "$E2E_WORK/PLAY7.AGG" | tr -d ' ')"

# The assessed play (23-character numbers) with a second play.
control "ROUND TRIP" "PLAY7 AND SOUTH" 0.5 PLAY7.AGG SOUTH.AGG > "$E2E_WORK/ROUND.CTL"
aggregate round.ctl
# The worked example's oil: U.P.P. 0.42299, cutoff 1.5, mean 11.7126, SD 17.7793, F25 20.4568 and
# F05 46.21498..., cut (not rounded) to seven characters.
grep -qF "Oil            0.42299  1.50000  11.7126  17.7793     0.00000  0.00000  0.00000  20.4568  46.2149" \
  "$E2E_WORK/ROUND.AGL" || e2e_fail "the assessed play's oil row is missing from ROUND.AGL"
echo "ok: the assessed play is a component"
e2e_check "lines of ROUND.AGG" 66 "$(wc -l < "$E2E_WORK/ROUND.AGG" | tr -d ' ')"

# The aggregate (20-character numbers) with a third play.
control "ROUND TRIP" "ALL THREE" 1 ROUND.AGG NORTH.AGG > "$E2E_WORK/AGAIN.CTL"
aggregate again.ctl
grep -qF "PLAY7 AND SOUTH        Oil " "$E2E_WORK/AGAIN.AGL" || e2e_fail "the aggregate's rows are missing from AGAIN.AGL"
echo "ok: the aggregate is a component"
e2e_check "name in AGAIN.AGG" "ALL THREE" "$(sed -n 3p "$E2E_WORK/AGAIN.AGG" | tr -d '\r')"
