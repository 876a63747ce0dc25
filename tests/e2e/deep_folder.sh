# A first play in a folder as deep as real ones (its DOS name is 70
# characters), with both programs started by `zk run` and `zk run-zirksum`
# from that folder: the play is typed on the three screens, assessed, and its
# aggregation data file aggregated. Every file lies in that folder under the
# name typed there; every screen that has no room for a name shows its end led
# by "..."; the reports print the names whole.
. "$(dirname "$0")/lib.sh"

fixtures=$E2E_SOURCE/tests/fixtures
top=$E2E_WORK
E2E_WORK=$top/home/geo/assessments/permian-basin/2026/plays  # where the programs start
mkdir -p "$E2E_WORK"
dos_dir=$(e2e_dos_name "$E2E_WORK")
((${#dos_dir} > 60)) || e2e_fail "the folder's DOS name is only ${#dos_dir} characters"
black_on_green="fg=30 bg=42 blink=0"

# The last N characters of a name.
end_of() { printf '%s' "${1: -$2}"; }

# zk COMMAND: the project's script, called from the working folder, building
# in this test's build folder.
zk() { e2e_start "env ZK_BUILD='$E2E_BUILD' bash '$E2E_SOURCE/zk' $1"; }

# ---- zirka: a new play ----

zk run
e2e_wait_text "Z I R K A" 120
e2e_type play1.dat
e2e_keys Enter
e2e_wait_text "does not exist.  OK to create it? "
play="$dos_dir\\PLAY1.DAT"
# The name bar, columns 10 to 79: three blanks, "..." and the last 61 characters, three blanks.
e2e_check "name bar" "   ...$(end_of "$play" 61)   " "$(e2e_text_at 10 9 70)"
e2e_check "name bar ends at column 79" "$black_on_green" "$(e2e_style_at 79 9)"
e2e_type y
e2e_wait_text "Move cursor to desired units, press Return"
e2e_keys Enter

e2e_wait_text "Play attribute probabilities for"
# The edit frame shows the name from column 24 to 79.
e2e_check "edit frame" "  Editing file :  ██   ...$(end_of "$play" 53) " "$(e2e_text_at 1 1 80)"
e2e_wait_cursor "19 4"
e2e_type_fields "Sample Play" "Sample Basin" 42 "A. Geologist" "1 Sep 1991" 0.9 0.8 1
e2e_type 1
e2e_wait_cursor "59 21"
e2e_keys PageDown
e2e_wait_text "Conditional probability of at least one accumulation"
e2e_wait_cursor "55 4"
e2e_type_fields 0.6 1000 0.4 20 40 50 3
e2e_type 5
e2e_wait_cursor "56 20"
e2e_keys PageDown
e2e_wait_text "FRACTILES for GEOLOGIC VARIABLES"
e2e_wait_cursor "14 8"
e2e_type_fields 1 2 4 8 16 32 64  2 4 8 16 32 64 128  0 2 10  0 8 10  2 4 6 8 10 12 14
e2e_wait_cursor "14 16"
e2e_keys Escape
e2e_wait_text "A = Assess the play (and save the file)"
e2e_type a

# The run box: the last 56 characters led by "...", from column 10 to 68.
e2e_wait_text "COMPUTATION OF ESTIMATES"
e2e_check "run box" "...$(end_of "$play" 56)  " "$(e2e_text_at 10 11 61)"
e2e_wait_text "Include number-of-accumulations computation? (Y/N) "
e2e_type y
e2e_wait_text "This is run number : "
e2e_type WX-1
e2e_keys Enter
e2e_wait_text "Print how many copies of output summary file (0..9) ? " 60
e2e_check "progress title" "Assessing  ...$(end_of "$play" 60)  ... " "$(e2e_text_at 1 1 80)"
e2e_check "first commodity on row 3" "   OIL   " "$(e2e_text_at 1 3 9)"
e2e_check "report name" "  Output summary file :   ...$(end_of "$dos_dir\\PLAY1.LIS" 48)   " "$(e2e_text_at 1 19 80)"
e2e_check "aggregation data file name" "Aggregation data file :   ...$(end_of "$dos_dir\\PLAY1.AGG" 48)   " \
  "$(e2e_text_at 1 21 80)"
e2e_type 0
e2e_check "zirka's exit code" 0 "$(e2e_wait_end)"

e2e_check "files in the folder" "PLAY1.AGG PLAY1.DAT PLAY1.LIS" "$(cd "$E2E_WORK" && echo *)"
cmp "$E2E_WORK/PLAY1.DAT" "$fixtures/WORKED.DAT" || e2e_fail "PLAY1.DAT differs from the sample play"
cmp "$E2E_WORK/PLAY1.AGG" "$fixtures/WORKED.AGG" || e2e_fail "PLAY1.AGG differs from the sample play's"
echo "ok: PLAY1.DAT and PLAY1.AGG are byte for byte the sample play's"
# The report's header names the report whole.
e2e_is_sample_report "$E2E_WORK/PLAY1.LIS" "$dos_dir\\PLAY1.LIS" || e2e_fail "PLAY1.LIS differs from the sample play's report"
echo "ok: PLAY1.LIS is the sample play's report under its whole name"

# ---- zirksum: a control file of that play, aggregated ----

zk run-zirksum
e2e_wait_text "Name of aggregation control file (new or old)" 120
e2e_type basin.ctl
e2e_keys Enter
e2e_wait_text "does not exist. OK to create it?"
control="$dos_dir\\BASIN.CTL"
# Columns 10 to 79: a blank, "..." and the last 65 characters, a blank.
e2e_check "name bar" " ...$(end_of "$control" 65) " "$(e2e_text_at 10 10 70)"
e2e_type y
e2e_wait_text "Degree of dependency"
e2e_check "edit frame" "  Editing file :  ██   ...$(end_of "$control" 53) " "$(e2e_text_at 1 1 80)"
e2e_wait_cursor "20 6"
e2e_type_fields "Permian basin" "Deep plays"
e2e_type 1
e2e_keys PageDown
e2e_wait_text "COMPONENTS OF THE AGGREGATION"
e2e_wait_cursor "16 7"
e2e_type PLAY1.AGG
e2e_keys Enter
e2e_wait_cursor "16 9"  # accepted: the file lies in the folder the program started in
e2e_keys Escape
e2e_wait_text "A = Aggregate plays (and save file)"
e2e_type a

e2e_wait_text "AGGREGATING"
e2e_check "run box" "...$(end_of "$control" 56)  " "$(e2e_text_at 10 13 61)"
e2e_wait_text "This is run number : "
e2e_type R1
e2e_keys Enter
e2e_wait_text "Print how many copies of output summary file (0..9) ? " 30
e2e_check "report name" "  Output summary file :   ...$(end_of "$dos_dir\\BASIN.AGL" 48)   " "$(e2e_text_at 1 20 80)"
e2e_check "aggregation data file name" "Aggregation data file :   ...$(end_of "$dos_dir\\BASIN.AGG" 48)   " \
  "$(e2e_text_at 1 22 80)"
e2e_check "print question on row 24" "Print how many copies" "$(e2e_text_at 1 24 21)"
e2e_type 0
e2e_check "zirksum's exit code" 0 "$(e2e_wait_end)"

e2e_check "files in the folder" "BASIN.AGG BASIN.AGL BASIN.CTL PLAY1.AGG PLAY1.DAT PLAY1.LIS" \
  "$(cd "$E2E_WORK" && echo *)"
e2e_check "no file anywhere else" "6" "$(find "$top" -type f | wc -l)"
expected=$(printf 'ZIRKSUMSCR.911\r\nPermian basin\r\nDeep plays\r\n1\r\nPLAY1.AGG\r\n' | od -An -c)
e2e_check "saved control file" "$expected" "$(od -An -c "$E2E_WORK/BASIN.CTL")"
e2e_check "report header names the report whole" "    Aggregation     $dos_dir\\BASIN.AGL      " \
  "$(head -n 1 "$E2E_WORK/BASIN.AGL" | cut -c 15-$((15 + 20 + ${#dos_dir} + 10 + 6 - 1)))"
grep -qF "(PLAY1.AGG)" "$E2E_WORK/BASIN.AGL" || e2e_fail "the report does not list the component"
e2e_check "aggregate's name" "Deep plays" "$(sed -n 3p "$E2E_WORK/BASIN.AGG" | tr -d '\r')"
e2e_check "aggregate's lines" "66" "$(wc -l < "$E2E_WORK/BASIN.AGG")"
