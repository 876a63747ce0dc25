# A basin study through both real programs: four plays assessed by zirka
# (three in metric units by weight, one in English units); a control file
# built in the zirksum editor with two of the metric plays, where the English
# one is refused for its units; the aggregation run started from the editor's
# exit menu; then a second control file, saved from the editor, that
# aggregates the first aggregate with the third metric play, run from the file
# menu. Each play's aggregation data file, both control files, both reports
# (date and time masked) and both aggregation data files are checked byte for
# byte.
#
# The plays are the sample play (tests/fixtures/WORKED.DAT) under other play
# names and, for the metric ones, units code 2, so each play's aggregation
# data file is the sample play's (WORKED.AGG, checked by hand) with its units
# code and name lines changed. The golden files of the two aggregations
# (tests/fixtures/journeys; header with the bare report name and a fixed date
# and time) were written by zirksum and checked before they became golden:
# every byte was recomputed by an independent calculation from the
# aggregation rules in double arithmetic (the sums, the standard deviations
# and probabilities blended by the dependency, the cutoffs A and B, the
# conditional moments, the lognormal fit, the closed form and the table
# interpolation of the fractiles, the blend and the 40-bit bounds of the
# unconditional fractiles, the floors of the conditional ones) and written out
# by the rules of the report layout and of the cut, rounded and exponential
# number texts; the same calculation reproduces the hand-checked two-play
# report (tests/fixtures/aggregation/BASIN.AGL and BASIN.AGG) byte for byte.
# By hand, for the oil of the first aggregation (two copies of the sample
# play, dependency 0.5, s = 17.7793225731466, p = 0.422990117953619): mean
# 2 x 11.7126 = 23.4252; SD (sqrt(2) s + 2 s) / 2 = 30.35120; probability
# ((1 - (1 - p)^2) + p) / 2 = (0.667059596 + 0.422990118) / 2 = 0.545024857;
# cutoff between A = 1.5 (smallest) and B = 1.5 + 1.5 (both share the
# largest probability): 2.25.
. "$(dirname "$0")/lib.sh"

fixtures=$E2E_SOURCE/tests/fixtures
golden=$fixtures/journeys
dos_work=$(e2e_dos_name "$E2E_WORK")
black_on_cyan="fg=30 bg=46 blink=0"

# make_play FILE UNITS NAME: the sample play with another units code and play name.
make_play() {
  sed -e "2s/^1\r\$/$2\r/" -e "4s/^Sample Play\r\$/$3\r/" "$fixtures/WORKED.DAT" > "$E2E_WORK/$1"
}

# expected_agg UNITS NAME: the sample play's aggregation data file for these units and name.
expected_agg() {
  sed -e "2s/^1\r\$/$1\r/" -e "3s/^Sample Play\r\$/$2\r/" "$fixtures/WORKED.AGG"
}

# assess FILE: the play assessed from zirka's file menu, no counts, no copies.
assess() {
  e2e_start "'$E2E_BUILD/zirka'"
  e2e_assess "$1"
  e2e_wait_text "Print how many copies of output summary file (0..9) ? " 20
  e2e_type 0
  e2e_check "exit code of the assessment of $1" 0 "$(e2e_wait_end)"
}

# expect_report NAME: the report is the golden one, with this run's name in
# its header and the date and time masked.
expect_report() {
  local header
  header=$(head -n 1 "$golden/$1")
  header="${header%%$1*}$dos_work\\$1${header#*$1}"
  cmp <(e2e_mask_clock < "$E2E_WORK/$1") <({ printf '%s\n' "$header"; tail -n +2 "$golden/$1"; } | e2e_mask_clock) ||
    e2e_fail "$1 differs from the golden report"
  echo "ok: $1 is byte for byte the golden report, date and time masked"
}

# ---- Four plays assessed ----

make_play RIFT.DAT 2 "Rift Sandstone"
make_play DELTA.DAT 2 "Delta Front"
make_play SHELF.DAT 1 "Shelf Carbonate"
make_play REEF.DAT 2 "Pinnacle Reef"
e2e_check "a metric play's units and name" "2 Rift Sandstone" \
  "$(sed -n 2p "$E2E_WORK/RIFT.DAT" | tr -d '\r') $(sed -n 4p "$E2E_WORK/RIFT.DAT" | tr -d '\r')"
for play in RIFT:2:"Rift Sandstone" DELTA:2:"Delta Front" SHELF:1:"Shelf Carbonate" REEF:2:"Pinnacle Reef"; do
  IFS=: read -r name units title <<< "$play"
  assess "${name,,}.dat"
  cmp "$E2E_WORK/$name.AGG" <(expected_agg "$units" "$title") || e2e_fail "$name.AGG differs from the sample play's"
  echo "ok: $name.AGG is the sample play's with units code $units"
done

# ---- The control file built in the editor, the English play refused ----

e2e_start "'$E2E_BUILD/zirksum'"
e2e_wait_text "Name of aggregation control file (new or old)"
e2e_type rifts.ctl
e2e_keys Enter
e2e_wait_text "does not exist. OK to create it?"
e2e_type y
e2e_wait_text "Degree of dependency"
e2e_wait_cursor "20 6"
e2e_type "BASIN STUDY"
e2e_keys Enter
e2e_type "RIFT AND DELTA"
e2e_keys Enter
e2e_type ".5"
e2e_keys Enter PageDown
e2e_wait_text "COMPONENTS OF THE AGGREGATION"
e2e_wait_cursor "16 7"
e2e_type rift.agg
e2e_keys Enter
e2e_type delta.agg
e2e_keys Enter
e2e_type shelf.agg
e2e_keys Enter
e2e_wait_text "Units inconsistent with previous files"
# 38 characters: from column 38 - 19 = 19 of the message line (screen row 23).
e2e_check "units refusal" "  Units inconsistent with previous files  " "$(e2e_text_at 19 23 42)"
e2e_check "refusal blinking" "fg=30 bg=47 blink=1" "$(e2e_style_at 21 23)"
e2e_wait_cursor "16 11"
echo "ok: slot 3 edited again"
e2e_keys Space Enter  # one blank empties the slot
e2e_keys Escape
e2e_wait_text "A = Aggregate plays (and save file)"
e2e_type a

# The run screen.
e2e_wait_text "This is run number :"
name="$dos_work\\RIFTS.CTL"
e2e_check "run title" "AGGREGATING" "$(e2e_text_at 33 11 11)"
e2e_check "run box colours" "$black_on_cyan" "$(e2e_style_at 10 14)"
e2e_check "control file name centred" "$name" "$(e2e_text_at $((39 - ${#name} / 2)) 13 ${#name})"
expected_ctl=$(printf 'ZIRKSUMSCR.911\r\nBASIN STUDY\r\nRIFT AND DELTA\r\n0.5\r\nrift.agg\r\ndelta.agg\r\n' | od -An -c)
e2e_check "control file saved before the run" "$expected_ctl" "$(od -An -c "$E2E_WORK/RIFTS.CTL")"
e2e_type B-1
e2e_keys Enter

# The end screen, one copy.
e2e_wait_text "Print how many copies of output summary file (0..9) ? "
e2e_check "component counter" "Components aggregated = 2" "$(e2e_text_at 25 18 25)"
e2e_check "report name" "  Output summary file :   $dos_work\\RIFTS.AGL  " \
  "$(e2e_text_at 1 20 $((38 + ${#dos_work})))"
e2e_check "aggregation data file name" "Aggregation data file :   $dos_work\\RIFTS.AGG  " \
  "$(e2e_text_at 1 22 $((38 + ${#dos_work})))"
e2e_type 1
e2e_check "exit code of the aggregation" 0 "$(e2e_wait_end)"
e2e_check "one print job" "$E2E_WORK/RIFTS.AGL" "$(e2e_lp_calls)"
expect_report RIFTS.AGL
cmp "$E2E_WORK/RIFTS.AGG" "$golden/RIFTS.AGG" || e2e_fail "RIFTS.AGG differs from the golden file"
echo "ok: RIFTS.AGG is byte for byte the golden file"
e2e_check "control file after the run" "$expected_ctl" "$(od -An -c "$E2E_WORK/RIFTS.CTL")"

# ---- The aggregate aggregated again with the third metric play ----

e2e_start "'$E2E_BUILD/zirksum'"
e2e_wait_text "Name of aggregation control file (new or old)"
e2e_type wider.ctl
e2e_keys Enter
e2e_wait_text "does not exist. OK to create it?"
e2e_type y
e2e_wait_text "Degree of dependency"
e2e_wait_cursor "20 6"
e2e_type "BASIN STUDY"
e2e_keys Enter
e2e_type "WIDER BASIN"
e2e_keys Enter
e2e_type "0.25"
e2e_keys Enter PageDown
e2e_wait_text "COMPONENTS OF THE AGGREGATION"
e2e_wait_cursor "16 7"
e2e_type rifts.agg
e2e_keys Enter
e2e_type reef.agg
e2e_keys Enter
e2e_wait_cursor "16 11"
e2e_keys Escape
e2e_wait_text "X = Exit and save file (no aggregation)"
e2e_type x
e2e_check "exit code after saving" 0 "$(e2e_wait_end)"
e2e_check "second control file" \
  "$(printf 'ZIRKSUMSCR.911\r\nBASIN STUDY\r\nWIDER BASIN\r\n0.25\r\nrifts.agg\r\nreef.agg\r\n' | od -An -c)" \
  "$(od -An -c "$E2E_WORK/WIDER.CTL")"

e2e_start "'$E2E_BUILD/zirksum'"
e2e_wait_text "Name of aggregation control file (new or old)"
e2e_type wider.ctl
e2e_keys Enter
e2e_wait_text "A = Aggregate the plays"
e2e_type a
e2e_wait_text "This is run number :"
e2e_type B-2
e2e_keys Enter
e2e_wait_text "Print how many copies of output summary file (0..9) ? "
e2e_type 0
e2e_check "exit code of the second aggregation" 0 "$(e2e_wait_end)"
e2e_check "still one print job" "$E2E_WORK/RIFTS.AGL" "$(e2e_lp_calls)"
expect_report WIDER.AGL
cmp "$E2E_WORK/WIDER.AGG" "$golden/WIDER.AGG" || e2e_fail "WIDER.AGG differs from the golden file"
echo "ok: WIDER.AGG is byte for byte the golden file"
e2e_check "files in the folder" \
  "DELTA.AGG DELTA.DAT DELTA.LIS REEF.AGG REEF.DAT REEF.LIS RIFT.AGG RIFT.DAT RIFT.LIS RIFTS.AGG RIFTS.AGL RIFTS.CTL SHELF.AGG SHELF.DAT SHELF.LIS WIDER.AGG WIDER.AGL WIDER.CTL" \
  "$(cd "$E2E_WORK" && echo *)"
