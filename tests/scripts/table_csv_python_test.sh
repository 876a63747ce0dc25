#!/usr/bin/env bash
# The tables zirkatool writes for spreadsheets and scripts, read by Python's
# own csv module: the table of plays (inputs, and its template), the
# comparison of two runs (diff --format csv), the export of aggregation data
# files in its wide and long forms, the study's summary and what drives a
# play (sensitivity --format csv). Every row has the header's cells, no
# column name holds a blank, and every numeric cell parses with float, none
# in the exchange files' own notation (1.57324788479E+0002): all in one.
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
# The export and the summary: plays with their reports beside them (run
# numbers and identification), an aggregation's files, a file alone.
mkdir export
cp "$fixtures/WORKED.DAT" "$fixtures/aggregation/SOUTH.AGG" export/
printf 'ZIRKSUMSCR.911\r\nBASIN STUDY\r\nTWO PLAYS\r\n0.5\r\nWORKED.AGG\r\nSOUTH.AGG\r\n' > export/BASIN.CTL
(cd export && "$tool" assess WORKED.DAT --run R-1 && "$tool" aggregate BASIN.CTL --run R-1)
"$tool" export export/WORKED.AGG export/BASIN.AGG export/SOUTH.AGG > export.csv
"$tool" export --long export/WORKED.AGG export/BASIN.AGG > long.csv
# A control file's components are named as from the folder it is aggregated in.
(cd export && "$tool" summary WORKED.DAT BASIN.CTL SOUTH.AGG) > summary.csv
"$tool" sensitivity export/WORKED.DAT --format csv > sensitivity.csv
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

import re
own_notation = re.compile(r"E[+-][0-9]{4}$")

# Every cell of a column that is not a text is a number (or empty where the
# row has none), written as a number is everywhere, never as the exchange files write it.
def numbers(path, texts, may_be_empty=()):
    header, rows = rows_of(path)
    counted = 0
    for number, row in enumerate(rows, start=2):
        for column in header:
            if column in texts:
                continue
            cell = row[column]
            assert not own_notation.search(cell), f"{path}:{number}:{column}: {cell!r} in the files' own notation"
            counted += numeric(path, number, row, column, may_be_empty=column in may_be_empty)
    return header, rows, counted

identification = {"file", "file_on_disk", "kind", "name", "province", "province_number", "evaluator",
                  "assessment_date", "project", "run_number", "units_code", "commodity", "units"}
header, rows, counted = numbers("export.csv", identification, may_be_empty={"dependency"})
assert len(rows) == 3 * 7, len(rows)
by_file = {row["file"]: row for row in rows if row["commodity"] == "oil"}
play, aggregate = by_file["export/WORKED.AGG"], by_file["export/BASIN.AGG"]
# The reports beside them: the play's identification, the aggregate's project and dependency, both runs.
assert (play["province"], play["evaluator"], play["run_number"]) == ("Sample Basin", "A. Geologist", "R-1"), play
assert (aggregate["project"], float(aggregate["dependency"]), aggregate["run_number"]) == ("BASIN STUDY", 0.5, "R-1")
assert by_file["export/SOUTH.AGG"]["run_number"] == "", "a file without a report beside it"
# The worked example's oil as its file writes it, and given presence 11.7126 / 0.422990117953619.
assert float(play["mean"]) == 11.7126 and abs(float(play["cond_mean"]) - 27.6900085908964) < 1e-9, play
for column in header:
    assert column == column.lower(), f"export.csv: column {column!r}"

header, rows, long_counted = numbers("long.csv", {"file", "file_on_disk", "name", "commodity", "units", "quantity"},
                                     may_be_empty={"probability"})
assert header == ["file", "file_on_disk", "name", "commodity", "units", "quantity", "probability", "value"], header
assert len(rows) == 2 * 7 * 36, len(rows)
steps = [row for row in rows if row["file"] == "export/WORKED.AGG" and row["commodity"] == "oil" and row["quantity"] == "step"]
assert [float(row["probability"]) for row in steps] == [p / 100 for p in range(100, 0, -5)], steps

header, rows, summary_counted = numbers("summary.csv", {"file", "file_on_disk", "kind", "name", "units_code",
                                                        "oil_units", "totalgas_units", "totalngl_units"})
assert [row["kind"] for row in rows] == ["play", "play", "aggregate"], "the plays first, then the aggregates"
assert [row["file"] for row in rows] == ["WORKED.DAT", "SOUTH.AGG", "BASIN.CTL"]
assert float(rows[0]["oil_mean"]) == 11.7126 and float(rows[0]["oil_f05"]) == 46.2149846643601, rows[0]

sensitivity_texts = {"file", "play", "commodity", "units", "part", "input", "name", "entered", "low_setting",
                     "high_setting", "low_refused", "high_refused"}
# A part of the variance has no settings, an input no part: their cells are empty.
sensitivity_empty = {"rank", "entered_mean", "low_mean", "high_mean", "entered_f95", "low_f95", "high_f95",
                     "entered_f05", "low_f05", "high_f05", "variance", "share"}
header, rows, sensitivity_counted = numbers("sensitivity.csv", sensitivity_texts, may_be_empty=sensitivity_empty)
assert {row["commodity"] for row in rows} == {"oil", "nagas", "adgas", "totalgas", "nglna", "nglad", "totalngl"}

print(f"ok: plays.csv, template.csv and diff.csv read by csv, {results} result numbers by float; "
      f"export.csv {counted}, long.csv {long_counted}, summary.csv {summary_counted} and sensitivity.csv "
      f"{sensitivity_counted} numbers by float")
PY
