# A geologist's first play in the real zirka: a new play data file created on
# the editor's three screens (the sample play of the fixtures, typed key by
# key), saved and assessed from the exit menu with the number-of-accumulations
# computation, two copies printed. Next to the play lie its report and its
# aggregation data file, byte for byte the hand-checked ones of the sample
# play (the report's header with this run's name, date and time masked).
. "$(dirname "$0")/lib.sh"

fixtures=$E2E_SOURCE/tests/fixtures
dos_work=$(e2e_dos_name "$E2E_WORK")
black_on_green="fg=30 bg=42 blink=0"
white="fg=97 bg=40 blink=0"

e2e_start "'$E2E_BUILD/zirka'"
e2e_wait_text "Z I R K A"
e2e_type play.dat
e2e_keys Enter
e2e_wait_text "does not exist.  OK to create it? "
e2e_check "completed name" "   $dos_work\\PLAY.DAT   " "$(e2e_text_at 10 9 $((${#dos_work} + 15)))"
e2e_type y
e2e_wait_text "Move cursor to desired units, press Return"
e2e_check "answer written" "does not exist.  OK to create it? YES" "$(e2e_text_at 10 12 37)"
e2e_check "English units offered first" "English : oil in BBL, gas in CF" "$(e2e_text_at 13 17 31)"
e2e_check "marker on English units" "►" "$(e2e_text_at 10 17 1)"
e2e_keys Enter

# Screen 1: identification and play attribute probabilities.
e2e_wait_text "Play attribute probabilities for"
e2e_check "edit frame" "  Editing file :  ██   $dos_work\\PLAY.DAT" "$(e2e_text_at 1 1 $((32 + ${#dos_work})))"
e2e_check "new play: source probability 1" "1" "$(e2e_text_at 58 15 1)"
e2e_wait_cursor "19 4"
e2e_type_fields "Sample Play" "Sample Basin" 42 "A. Geologist" "1 Sep 1991" 0.9 0.8 1
e2e_type 1
e2e_wait_cursor "59 21"
e2e_check "play name field" "Sample Play" "$(e2e_text_at 19 4 11)"
e2e_check "play name on the green bar" "$black_on_green" "$(e2e_style_at 19 4)"
e2e_check "assessment date field" "1 Sep 1991" "$(e2e_text_at 19 12 10)"
e2e_check "timing probability field" "0.8" "$(e2e_text_at 58 17 3)"
e2e_keys PageDown

# Screen 2: probabilities, ratios and cutoffs in English units.
e2e_wait_text "Conditional probability of at least one accumulation"
e2e_check "gas/oil ratio units" "CF/BBL" "$(e2e_text_at 66 6 6)"
e2e_check "NGL ratio units" "BBL/10^6 CF" "$(e2e_text_at 66 10 11)"
e2e_check "oil cutoff units" "10^6 BBL" "$(e2e_text_at 66 18 8)"
e2e_check "gas cutoff units" "10^9 CF" "$(e2e_text_at 66 20 7)"
e2e_check "labels in white" "$white" "$(e2e_style_at 1 4)"
e2e_check "new play: subplay percent 100" "100" "$(e2e_text_at 55 14 3)"
e2e_wait_cursor "55 4"
e2e_type_fields 0.6 1000 0.4 20 40 50 3
e2e_type 5
e2e_wait_cursor "56 20"
e2e_check "subplay percent field" "50 " "$(e2e_text_at 55 14 3)"
e2e_keys PageDown

# Screen 3: the fractiles, row by row; Return on a row's last cell goes on to the next row.
e2e_wait_text "FRACTILES for GEOLOGIC VARIABLES"
e2e_check "oil size units" "10^6 BBL" "$(e2e_text_at 3 9 8)"
e2e_check "depth units" "10^3 Ft" "$(e2e_text_at 3 13 7)"
e2e_wait_cursor "14 8"
e2e_type_fields 1 2 4 8 16 32 64  2 4 8 16 32 64 128  0 2 10  0 8 10  2 4 6 8 10 12 14
e2e_wait_cursor "14 16"  # Return on F0 of the number of accumulations wraps to its F100
e2e_check "oil sizes" "1       █2       █4       █8       █16      █32      █64      " \
  "$(e2e_text_at 14 8 62)"
e2e_check "gas depth F0" "10" "$(e2e_text_at 68 14 2)"
e2e_check "accumulations F0" "14" "$(e2e_text_at 68 16 2)"

# The exit menu: save and assess.
e2e_keys Escape
e2e_wait_text "A = Assess the play (and save the file)"
e2e_check "exit menu title" "Do what with this file ?" "$(e2e_text_at 20 7 24)"
e2e_type a
e2e_wait_text "COMPUTATION OF ESTIMATES"
e2e_check "play named in the run box" "$dos_work\\PLAY.DAT" "$(e2e_text_at $((39 - (${#dos_work} + 9) / 2)) 11 $((${#dos_work} + 9)))"
e2e_check "run box colours" "$black_on_green" "$(e2e_style_at 10 10)"
cmp "$E2E_WORK/PLAY.DAT" "$fixtures/WORKED.DAT" || e2e_fail "PLAY.DAT differs from the sample play"
echo "ok: the play is saved before the run, byte for byte the sample play"
e2e_wait_text "Include number-of-accumulations computation? (Y/N) "
e2e_type y
e2e_wait_text "This is run number : "
e2e_check "answer written" "Include number-of-accumulations computation? (Y/N) YES" "$(e2e_text_at 18 20 54)"
e2e_type WX-1
e2e_keys Enter

# The progress lines and the end screen.
e2e_wait_text "Print how many copies of output summary file (0..9) ? " 60
e2e_check "progress title" "Assessing  $dos_work\\PLAY.DAT  ..." "$(e2e_text_at 1 1 $((${#dos_work} + 25)))"
e2e_check "last commodity" "   TOTAL NGL" "$(e2e_text_at 1 15 12)"
e2e_check "progress end" "... Done." "$(e2e_text_at 1 17 9)"
e2e_check "report name" "  Output summary file :   $dos_work\\PLAY.LIS  " "$(e2e_text_at 1 19 $((37 + ${#dos_work})))"
e2e_check "aggregation data file name" "Aggregation data file :   $dos_work\\PLAY.AGG  " \
  "$(e2e_text_at 1 21 $((37 + ${#dos_work})))"
e2e_type 2
e2e_check "exit code" 0 "$(e2e_wait_end)"
e2e_check "screen cleared for printing" "" "$(e2e_screen | sed -n 1,24p | tr -d ' \n')"
e2e_check "two print jobs of the report" "$E2E_WORK/PLAY.LIS
$E2E_WORK/PLAY.LIS" "$(e2e_lp_calls)"

# The files next to the play.
e2e_check "files in the folder" "PLAY.AGG PLAY.DAT PLAY.LIS" "$(cd "$E2E_WORK" && echo *)"
cmp "$E2E_WORK/PLAY.DAT" "$fixtures/WORKED.DAT" || e2e_fail "PLAY.DAT changed during the run"
cmp "$E2E_WORK/PLAY.AGG" "$fixtures/WORKED.AGG" || e2e_fail "PLAY.AGG differs from the sample play's"
echo "ok: PLAY.AGG is byte for byte the sample play's"
# This run's report names itself in its header.
e2e_is_sample_report "$E2E_WORK/PLAY.LIS" "$dos_work\\PLAY.LIS" || e2e_fail "PLAY.LIS differs from the sample play's report"
echo "ok: PLAY.LIS is byte for byte the sample play's report, date and time masked"
