# Two plays aggregated in the real zirksum from its file menu: the run screen,
# the end screen, two copies printed, and both files as the golden ones apart
# from the header's name, date and time. Then the aggregate is aggregated
# again with a play, and a missing component ends a run with its message
# still readable after the end.
. "$(dirname "$0")/lib.sh"

fixtures=$E2E_SOURCE/tests/fixtures/aggregation
cp "$fixtures/NORTH.AGG" "$fixtures/SOUTH.AGG" "$E2E_WORK/"
control() { printf 'ZIRKSUMSCR.911\r\n%s\r\n%s\r\n%s\r\n' "$1" "$2" "$3"; shift 3; printf '%s\r\n' "$@"; }
control "BASIN STUDY 1991" "NORTH AND SOUTH PLAYS" 0.5 NORTH.AGG SOUTH.AGG > "$E2E_WORK/BASIN.CTL"
dos_dir="C:$(printf '%s' "$E2E_WORK" | tr '/a-z' '\\A-Z')"
black_on_cyan="fg=30 bg=46 blink=0"
black_on_green="fg=30 bg=42 blink=0"
light_green="fg=92 bg=40 blink=0"

start_zirksum_again() { e2e_start "'$E2E_BUILD/zirksum'"; }

start_zirksum_again
e2e_wait_text "Name of aggregation control file"
e2e_type basin.ctl
e2e_keys Enter
e2e_wait_text "Do what with this file ?"
e2e_type a

# The run screen.
e2e_wait_text "This is run number :"
name="$dos_dir\\BASIN.CTL"
e2e_check "title" "AGGREGATING" "$(e2e_text_at 33 11 11)"
e2e_check "title colours" "$black_on_cyan" "$(e2e_style_at 33 11)"
e2e_check "box from column 10, row 10" "$black_on_cyan" "$(e2e_style_at 10 10)"
e2e_check "box to column 70, row 14" "$black_on_cyan" "$(e2e_style_at 70 14)"
e2e_check "double line across the box" "$(printf '═%.0s' {1..61})" "$(e2e_text_at 10 12 61)"
e2e_check "control file name centred" "$name" "$(e2e_text_at $((39 - ${#name} / 2)) 13 ${#name})"
e2e_check "run number prompt" "This is run number : " "$(e2e_text_at 20 16 21)"
e2e_check "cursor after the prompt" "41 16" "$(e2e_cursor)"
e2e_type 91-7
e2e_keys Enter

# The end screen.
e2e_wait_text "Print how many copies of output summary file (0..9) ? "
e2e_check "component counter" "Components aggregated = 2" "$(e2e_text_at 25 18 25)"
report="$dos_dir\\BASIN.AGL"
data="$dos_dir\\BASIN.AGG"
e2e_check "output summary file" "  Output summary file :   $report  " "$(e2e_text_at 1 20 $((28 + ${#report})))"
e2e_check "label colours" "$light_green" "$(e2e_style_at 3 20)"
e2e_check "name colours" "$black_on_green" "$(e2e_style_at 25 20)"
e2e_check "aggregation data file" "Aggregation data file :   $data  " "$(e2e_text_at 1 22 $((28 + ${#data})))"
e2e_check "print question on row 24" "Print how many copies of output summary file (0..9) ? " "$(e2e_text_at 1 24 54)"
e2e_type 2
e2e_check "exit code" 0 "$(e2e_wait_end)"
e2e_check "two print jobs" "$(printf '%s\n%s' "$E2E_WORK/BASIN.AGL" "$E2E_WORK/BASIN.AGL")" "$(e2e_lp_calls)"

# The files: the golden ones but for the header's name, date and time.
header=$(head -n 1 "$E2E_WORK/BASIN.AGL" | tr -d '\r')
pattern="^ZIRKSUM  91\.09    Aggregation     .*      [ 0-9][0-9]-[A-Z][a-z][a-z]-[0-9]{4}  [ 0-9][0-9]:[0-9]{2}:[0-9]{2}    Run No\. 91-7$"
[[ $header =~ $pattern ]] || e2e_fail "report header: [$header]"
e2e_check "report named in its header" "$report" "$(printf '%s' "$header" | cut -c 35-$((34 + ${#report})))"
cmp <(tail -n +2 "$E2E_WORK/BASIN.AGL") <(tail -n +2 "$fixtures/BASIN.AGL") || e2e_fail "BASIN.AGL differs from the golden report"
echo "ok: BASIN.AGL is the golden report"
cmp "$E2E_WORK/BASIN.AGG" "$fixtures/BASIN.AGG" || e2e_fail "BASIN.AGG differs from the golden data file"
echo "ok: BASIN.AGG is the golden data file"

# The aggregate (20-character numbers) aggregated again with a play.
control "BASIN STUDY 1991" "WIDER BASIN" 0 BASIN.AGG NORTH.AGG > "$E2E_WORK/WIDER.CTL"
start_zirksum_again
e2e_wait_text "Name of aggregation control file"
e2e_type wider.ctl
e2e_keys Enter
e2e_wait_text "Do what with this file ?"
e2e_type a
e2e_wait_text "This is run number :"
e2e_keys Enter
e2e_wait_text "Print how many copies"
e2e_type 0
e2e_check "exit code of the second aggregation" 0 "$(e2e_wait_end)"
grep -qF "NORTH AND SOUTH PLAY-  Oil            0.88172  1.75000  37.1126  33.4122" "$E2E_WORK/WIDER.AGL" ||
  e2e_fail "the aggregate's rows are missing from WIDER.AGL"
echo "ok: the aggregate is a component of the second aggregation"
e2e_check "lines of WIDER.AGG" 66 "$(wc -l < "$E2E_WORK/WIDER.AGG" | tr -d ' ')"
e2e_check "name in WIDER.AGG" "WIDER BASIN" "$(sed -n 3p "$E2E_WORK/WIDER.AGG" | tr -d '\r')"

# A missing component: the fatal message stays on screen after the end.
control "P" "A" 0.5 NORTH.AGG LOST.AGG > "$E2E_WORK/GONE.CTL"
start_zirksum_again
e2e_wait_text "Name of aggregation control file"
e2e_type gone.ctl
e2e_keys Enter
e2e_wait_text "Do what with this file ?"
e2e_type a
e2e_wait_text "This is run number :"
e2e_keys Enter
e2e_check "exit code of the fatal error" 0 "$(e2e_wait_end)"
message='Aggregation input file : "LOST.AGG" does not exist'
e2e_check "fatal message readable after the end" "  $message  " \
  "$(e2e_text_at $((37 - ${#message} / 2)) 24 $((${#message} + 4)))"
e2e_check "counter at the failing component" "2" "$(e2e_text_at 49 18 1)"
