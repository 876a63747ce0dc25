# A new play created through the editor's screens in the real zirka, saved
# with X: the file on disk is byte for byte the hand-checked one.
. "$(dirname "$0")/lib.sh"

# wait_cursor WHAT "COL ROW": waits until the cursor is there, then reports it.
wait_cursor() {
  e2e_wait_cursor "$2"
  echo "ok: $1"
}

e2e_start "'$E2E_BUILD/zirka'"
e2e_wait_text "Z I R K A"

e2e_type play1
e2e_keys Enter
e2e_wait_text "OK to create it?"
e2e_type y
e2e_wait_text "Move cursor to desired units, press Return"
e2e_check "marker on the first units" "►" "$(e2e_text_at 10 17 1)"
e2e_keys Down
e2e_wait_text "►  Metric  : oil by weight"
e2e_keys Enter

# Screen 1.
e2e_wait_text "Editing file :"
e2e_check "edit frame" "  Editing file :  ██   C:" "$(e2e_text_at 1 1 25)"
e2e_check "play name label" "Play name" "$(e2e_text_at 7 4 9)"
wait_cursor "cursor on the play name" "19 4"
for value in "Jurassic sandstone" "North Sea" 17 "J. Doe" "5 Mar 2026" 0.9 0.8 1; do
  e2e_type "$value"
  e2e_keys Enter
done
e2e_type 0.7
e2e_keys PageDown

# Screen 2, metric units by weight.
e2e_wait_text "Gas/oil ratio"
e2e_check "gas/oil ratio units" "Sm^3/ton" "$(e2e_text_at 66 6 8)"
for value in 0.5 180 0.3 25 40 75 0.5; do
  e2e_type "$value"
  e2e_keys Enter
done
e2e_type 2
e2e_keys PageDown

# Screen 3: the fractile grid, row by row.
e2e_wait_text "FRACTILES for GEOLOGIC VARIABLES"
e2e_check "oil size units" "10^6 ton" "$(e2e_text_at 3 9 8)"
for value in 0.1 0.5 1 2 4 10 50  0.5 1 3 6 12 30 100  1 2 3.5  1.5 2.5 4  1 2 4 6 9 15 30; do
  e2e_type "$value"
  e2e_keys Enter
done
wait_cursor "cursor back on F100 of the accumulations" "14 16"

e2e_keys Escape
e2e_wait_text "Do what with this file ?"
e2e_type x
e2e_check "exit code" 0 "$(e2e_wait_end)"

cmp "$E2E_WORK/PLAY1" "$E2E_SOURCE/tests/fixtures/NEWPLAY.DAT" || e2e_fail "PLAY1 differs from NEWPLAY.DAT"
echo "ok: PLAY1 is byte for byte the expected play data file"
