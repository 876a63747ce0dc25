#!/usr/bin/env bash
# The tables zirkatool writes for spreadsheets and scripts, read by Python's
# own csv module: the table of plays (inputs, and its template) and the
# comparison of two runs (diff --format csv). Every row has the header's
# cells, no column name holds a blank, and every numeric cell parses with
# float.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
tool=$build_dir/zirkatool
fixtures=$source_dir/tests/fixtures
python=/usr/bin/python3
[ -x "$python" ] || python=python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

mkdir old new
cp "$fixtures/WORKED.DAT" "$fixtures/NEWPLAY.DAT" "$fixtures/WORKED.AGG" "$fixtures/aggregation/NORTH.AGG" old/
# The second run: another timing probability, the worked example's results
# for another play (every quantity of another value), a play gone, one added.
sed '9s/^0.8\r$/0.75\r/' "$fixtures/WORKED.DAT" > new/WORKED.DAT
cp "$fixtures/aggregation/SOUTH.AGG" new/WORKED.AGG
cp "$fixtures/aggregation/NORTH.AGG" new/
cp "$fixtures/NEWPLAY.DAT" new/ADDED.DAT
rm old/NEWPLAY.DAT
cp "$fixtures/NEWPLAY.DAT" old/GONE.DAT

"$tool" inputs old/WORKED.DAT old/GONE.DAT new/ADDED.DAT -o plays.csv
"$tool" inputs --template -o template.csv
code=0
"$tool" diff old new --format csv > diff.csv || code=$?
[ "$code" -eq 1 ] || { echo "FAIL: diff of two different runs exited $code"; exit 1; }

"$python" - <<'PY'
import csv
import sys

def rows_of(path):
    with open(path, newline="", encoding="utf-8") as table:
        rows = list(csv.reader(table))
    header = rows[0]
    for name in header:
        assert name and " " not in name, f"{path}: column name {name!r}"
    for number, row in enumerate(rows[1:], start=2):
        assert len(row) == len(header), f"{path}:{number}: {len(row)} cells, {len(header)} columns"
    return header, [dict(zip(header, row)) for row in rows[1:]]

def numeric(path, number, row, column, may_be_empty=False):
    if may_be_empty and row[column] == "":
        return 0
    try:
        float(row[column])
    except ValueError:
        sys.exit(f"FAIL: {path}:{number}:{column}: {row[column]!r} is no number")
    return 1

texts = {"file", "play", "province", "province_number", "evaluator", "assessment_date"}
for path, count in (("plays.csv", 3), ("template.csv", 1)):
    header, rows = rows_of(path)
    assert len(header) == 46 and len(rows) == count, (path, len(header), len(rows))
    for number, row in enumerate(rows, start=2):
        for column in header:
            if column not in texts:
                numeric(path, number, row, column)

header, rows = rows_of("diff.csv")
kinds = [row["kind"] for row in rows]
assert kinds.count("only_old") == 1 and kinds.count("only_new") == 1 and kinds.count("input") >= 1, kinds
results = 0
for number, row in enumerate(rows, start=2):
    if row["kind"] == "result":
        for column in ("old", "new", "difference"):
            results += numeric("diff.csv", number, row, column)
        numeric("diff.csv", number, row, "percent_change", may_be_empty=True)
    elif row["kind"] == "input" and row["field"] == "prob_timing":
        numeric("diff.csv", number, row, "old")
        numeric("diff.csv", number, row, "new")
assert results >= 3 * 7, f"only {results} numeric cells of results"
print(f"ok: plays.csv, template.csv and diff.csv read by csv, {results} result numbers by float")
PY
