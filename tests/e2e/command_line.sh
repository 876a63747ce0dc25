# The programs' command lines: --help and --version of the console programs
# without a terminal, a file name that starts the shell as if typed, and a
# batch of plays through zirkatool: assessed, aggregated and exported by a
# script, with a refused play, parallel jobs and SOURCE_DATE_EPOCH.
. "$(dirname "$0")/lib.sh"

cd "$E2E_WORK" || e2e_fail "no working folder"

# Print and end, standard input and output no terminal, no escape sequence written.
for program in zirka zirksum; do
  out=$("$E2E_BUILD/$program" --version < /dev/null)
  e2e_check "$program --version" "$program 91.09" "$out"
  out=$("$E2E_BUILD/$program" --help < /dev/null)
  rc=$?
  e2e_check "$program --help exit code" 0 "$rc"
  e2e_check "$program --help usage line" "Usage: $program [OPTIONS] [FILE]" "$(printf '%s\n' "$out" | grep '^Usage:')"
  # The smallest terminal the programs start in: 80 columns, 24 rows.
  [[ $(printf '%s\n' "$out" | head -1) == *", full screen in a terminal of at least 80 x 24." ]] ||
    e2e_fail "$program --help does not give the smallest terminal, 80 x 24"
  [[ $out != *$'\e'* ]] || e2e_fail "$program --help wrote an escape sequence"
  "$E2E_BUILD/$program" --colour < /dev/null > /dev/null 2>&1
  e2e_check "$program with an unknown option" 2 "$?"
done

# A file name argument: the shell starts as if it had been typed.
cp "$E2E_SOURCE/tests/fixtures/WORKED.DAT" "$E2E_WORK/worked.dat"
dos_work="C:$(printf '%s' "$E2E_WORK" | tr '/a-z' '\\A-Z')"
e2e_start "'$E2E_BUILD/zirka' worked.dat"
e2e_wait_text "Do what with this file?"
e2e_check "play name display" "   $dos_work\\WORKED.DAT   " "$(e2e_text_at 10 9 $((${#dos_work} + 17)))"
e2e_keys q
e2e_check "exit code after Q" 0 "$(e2e_wait_end)"
e2e_start "'$E2E_BUILD/zirksum' north.ctl"
e2e_wait_text "does not exist. OK to create it?"
e2e_keys n
e2e_wait_text "ZIRKSUM"
e2e_check "back at the title screen, the bar empty" "" "$(e2e_text_at 19 24 40 | tr -d ' ')"
e2e_keys Enter
e2e_check "exit code of an empty name" 0 "$(e2e_wait_end)"
[[ ! -e $E2E_WORK/NORTH.CTL ]] || e2e_fail "the creation probe left NORTH.CTL"

# A folder of plays assessed, aggregated and exported by a script.
mkdir -p plays
for name in north south east west; do cp worked.dat "plays/$name.dat"; done
sed -i '8s/.*/1.5\r/' plays/west.dat  # a source probability above 1
export SOURCE_DATE_EPOCH=686239323      # 1991-09-30 14:02:03 UTC
"$E2E_BUILD/zirkatool" assess plays/*.dat --count-fractiles --run B1 2> assess.err
e2e_check "assess with a refused play" 1 "$?"
e2e_check "the refusal" 'zirkatool: plays/west.dat:8: Illegal source probability "1.5"' "$(cat assess.err)"
e2e_check "the report's date and time" "30-Sep-1991    14:02:03" "$(head -1 plays/NORTH.LIS | cut -c 34- | grep -o '30-Sep-1991    14:02:03')"
mkdir -p one
for name in north south east; do cp "plays/${name^^}.LIS" "plays/${name^^}.AGG" one/; done
"$E2E_BUILD/zirkatool" assess plays/north.dat plays/south.dat plays/east.dat --count-fractiles --run B1 --jobs 1
for name in NORTH SOUTH EAST; do
  cmp -s "one/$name.LIS" "plays/$name.LIS" || e2e_fail "$name.LIS differs between one job and all cores"
  cmp -s "one/$name.AGG" "plays/$name.AGG" || e2e_fail "$name.AGG differs between one job and all cores"
done
echo "ok: one job and all cores give the same files"
"$E2E_BUILD/zirkatool" aggregate --dependency 0.5 --project "BASIN" --name "THREE PLAYS" -o basin \
  plays/NORTH.AGG plays/SOUTH.AGG plays/EAST.AGG --run B1
e2e_check "aggregate" 0 "$?"
[[ -s BASIN.AGL && -s BASIN.AGG ]] || e2e_fail "no BASIN.AGL and BASIN.AGG"
"$E2E_BUILD/zirkatool" export plays/NORTH.AGG BASIN.AGG > basin.csv
e2e_check "export" 0 "$?"
e2e_check "rows of two files" 15 "$(wc -l < basin.csv)"
# file, kind, name, project, dependency, run number, commodity and units of the aggregate's first row
e2e_check "an aggregate's row" "BASIN.AGG,aggregate,THREE PLAYS,BASIN,0.5,B1,oil,10^6 BBL" \
  "$(sed -n 9p basin.csv | cut -d, -f1,3,4,9,10,11,13,14)"
e2e_check "JSON export" '    "kind": "aggregate",' "$("$E2E_BUILD/zirkatool" export BASIN.AGG --format json | sed -n 5p)"
