#!/usr/bin/env bash
# The README's "A basin study" runs as written: its first block of commands,
# taken from README.md itself, is run literally by bash in a fresh HOME with
# the built programs first on PATH. Then the files it says it writes are
# checked: the table of plays and its second run, each run's play data
# files, reports and aggregation data files, the page that opens with the
# summary, the summary's table; and every line of diff's output that the
# section quotes is a line of what the block printed.
set -uo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The section's indented blocks (four blanks stripped), each ended by an
# empty line: block 1 the commands, block 2 the quoted diff.
section_block() {
  awk -v want="$1" '
    /^## / { inside = ($0 == "## A basin study") ; next }
    !inside { next }
    /^    / { if (!in_block) { block++; in_block = 1 } if (block == want) print substr($0, 5); next }
    /^$/ { next }
    { in_block = 0 }
  ' "$source_dir/README.md"
}
section_block 1 > "$work/commands.sh"
section_block 2 > "$work/quoted.txt"
[ -s "$work/commands.sh" ] || fail "no command block in the README's basin study"
[ -s "$work/quoted.txt" ] || fail "no quoted diff in the README's basin study"
grep -q '^zirkatool diff run1 run2$' "$work/commands.sh" || fail "the block does not end with the diff: $(tail -n 1 "$work/commands.sh")"

mkdir "$work/home"
(cd "$work/home" && HOME="$work/home" PATH="$build_dir:$PATH" bash -e "$work/commands.sh") > "$work/out.txt" 2> "$work/err.txt"
status=$?
# The block ends with the diff of two runs that differ: diff's exit code 1.
[ "$status" -eq 1 ] || fail "the block ended with $status (standard error: $(cat "$work/err.txt"))"
[ -s "$work/err.txt" ] && fail "the block wrote to standard error: $(cat "$work/err.txt")"

basin=$work/home/basin
for file in basin.csv basin2.csv run2.html run2.csv; do
  [ -s "$basin/$file" ] || fail "$file was not written"
done
for run in run1 run2; do
  for file in WORKED.DAT DEEP.DAT WORKED.LIS DEEP.LIS WORKED.AGG DEEP.AGG BASIN.AGL BASIN.AGG; do
    [ -s "$basin/$run/$file" ] || fail "$run/$file was not written"
  done
done

# The table of plays: the header and two plays; the second run's table the
# same but for Deep Play's timing probability.
[ "$(wc -l < "$basin/basin.csv")" -eq 3 ] || fail "basin.csv has $(wc -l < "$basin/basin.csv") lines"
[ "$(cut -d, -f1,2,9 "$basin/basin.csv" | tr -d '\r' | tail -n 2 | paste -sd' ')" = "WORKED.DAT,Sample Play,0.8 DEEP.DAT,Deep Play,0.8" ] ||
  fail "basin.csv's plays: $(cut -d, -f1,2,9 "$basin/basin.csv" | tail -n 2)"
[ "$(diff "$basin/basin.csv" "$basin/basin2.csv" | grep -c '^[<>]')" -eq 2 ] || fail "basin2.csv differs in more than one row"
grep -q '^DEEP.DAT,Deep Play,.*,0.7,' "$basin/basin2.csv" || fail "basin2.csv lacks Deep Play at 0.7"
# Line 9 of a play data file is its timing probability.
[ "$(sed -n 9p "$basin/run1/DEEP.DAT" | tr -d '\r')" = "0.8" ] || fail "run1/DEEP.DAT's timing probability"
[ "$(sed -n 9p "$basin/run2/DEEP.DAT" | tr -d '\r')" = "0.7" ] || fail "run2/DEEP.DAT's timing probability"

# The page opens with the summary, a row per play then the aggregate, each linking to its section.
page=$basin/run2.html
[ "$(grep -o '<section class="[a-z ]*"' "$page" | head -n 1)" = '<section class="summary"' ] ||
  fail "the page does not open with the summary"
for row in 'input-1">Deep Play' 'input-2">Sample Play' 'input-3">Both plays'; do
  grep -q "<th scope=\"row\"><a href=\"#$row</a>" "$page" || fail "the summary has no row $row"
done
[ "$(grep -c '<svg xmlns="http://www.w3.org/2000/svg" class="range"' "$page")" -eq 3 ] || fail "not three range charts"

# The summary's table: the plays, then the aggregate. By hand: Deep Play's
# oil mean is the worked example's 11.7126 times 0.7 / 0.8, 10.248525; the
# aggregate's the sum of the two, 21.961125.
summary=$(tr -d '\r' < "$basin/run2.csv" | cut -d, -f1,3,4,8)
expected=$'file,kind,name,oil_mean\nrun2/DEEP.DAT,play,Deep Play,10.248525\nrun2/WORKED.DAT,play,Sample Play,11.7126\nrun2/BASIN.AGG,aggregate,Both plays,21.961125'
[ "$summary" = "$expected" ] || fail "run2.csv: $summary"

# Every line the README quotes of the diff is a line the block printed.
quoted=0
while IFS= read -r line; do
  [ "$line" = "..." ] && continue
  quoted=$((quoted + 1))
  grep -qxF -- "$line" "$work/out.txt" || fail "the diff printed no line \"$line\""
done < "$work/quoted.txt"
[ "$quoted" -ge 3 ] || fail "only $quoted quoted lines"
grep -qxF 'DEEP.DAT: prob_timing: 0.8 -> 0.7' "$work/out.txt" || fail "the diff lacks the changed input"

if [ "$failures" -eq 0 ]; then
  echo "ok: the basin study of README.md ran as written, $quoted quoted lines of its diff printed; all passed"
else
  echo "$failures failed"
  exit 1
fi
