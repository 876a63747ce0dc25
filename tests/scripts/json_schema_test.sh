#!/usr/bin/env bash
# Every JSON output of zirkatool checked against its schema in schemas/ with
# Python's jsonschema: assess --json (assessed, refused and failed plays,
# with and without the count fractiles), export --format json (a play's
# file, an aggregate's, a file alone and standard input), check --json of a
# play and of a control file (the mixture and the copula), diff --format
# json of two runs, sensitivity --format json and summary --format json.
# Each schema is itself a valid schema of the draft it declares, every
# schema is used, and a document with a key removed or an unknown key added
# is refused, so the schemas are strict enough to catch a fault. Without
# the jsonschema module (Debian's python3-jsonschema) the test skips (77).
set -euo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
tool=$build_dir/zirkatool
fixtures=$source_dir/tests/fixtures
python=/usr/bin/python3
[ -x "$python" ] || python=python3
if ! "$python" -c 'import jsonschema' 2>/dev/null; then
  echo "SKIP: the Python module jsonschema (python3-jsonschema) is not installed"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# run CODE OUTPUT COMMAND...: the command's standard output into OUTPUT, its exit code CODE.
run() {
  local expected=$1 output=$2 code=0
  shift 2
  "$tool" "$@" > "$output" 2> err || code=$?
  [ "$code" -eq "$expected" ] || { echo "FAIL: zirkatool $* exited $code, not $expected: $(cat err)"; exit 1; }
}

cp "$fixtures/WORKED.DAT" "$fixtures/NEWPLAY.DAT" "$fixtures/aggregation/SOUTH.AGG" .
# A play its checks refuse at line 8 (a source probability of 1.5).
sed '8s/^0.9\r$/1.5\r/' "$fixtures/WORKED.DAT" > REFUSED.DAT
printf 'ZIRKSUMSCR.911\r\nBASIN STUDY\r\nTWO PLAYS\r\n0.5\r\nWORKED.AGG\r\nSOUTH.AGG\r\n' > BASIN.CTL

# GONE.DAT is missing: its failure (runtime error 2) decides the exit code.
run 2 assess.json assess --json WORKED.DAT NEWPLAY.DAT REFUSED.DAT GONE.DAT
run 0 assess-counts.json assess --json --count-fractiles WORKED.DAT --run R-1
run 0 aggregate.out aggregate BASIN.CTL --run R-1
run 0 export.json export --format json WORKED.AGG BASIN.AGG - < SOUTH.AGG
run 0 check-play.json check WORKED.DAT --trials 2000 --json
run 0 check-control.json check BASIN.CTL --trials 2000 --json
run 0 check-copula.json check BASIN.CTL --trials 2000 --copula gaussian --json
# At a dependency of 1 there is no case between the bounds.
sed '4s/^0.5\r$/1\r/' BASIN.CTL > LOCKSTEP.CTL
run 0 check-lockstep.json check LOCKSTEP.CTL --trials 2000 --json
run 0 sensitivity.json sensitivity WORKED.DAT NEWPLAY.DAT --format json
run 0 summary.json summary WORKED.DAT BASIN.CTL SOUTH.AGG --format json
# Two runs: an input changed, a result changed, a file on one side only, one of another kind.
mkdir old new
cp WORKED.DAT WORKED.AGG NEWPLAY.DAT old/
sed '9s/^0.8\r$/0.75\r/' WORKED.DAT > new/WORKED.DAT
cp SOUTH.AGG new/WORKED.AGG
cp NEWPLAY.DAT new/ADDED.DAT
cp WORKED.DAT old/KIND.DAT
cp WORKED.AGG new/KIND.DAT
run 1 diff.json diff old new --format json
# Standard input is read for one input: the same table as the file's own.
run 0 export-file.json export --format json SOUTH.AGG

"$python" - "$source_dir/schemas" <<'PY'
import copy
import json
import pathlib
import sys

import jsonschema

schemas = {path.name: json.loads(path.read_text()) for path in pathlib.Path(sys.argv[1]).glob("*.schema.json")}
documents = {
    "assess.json": "zirkatool-assess.schema.json",
    "assess-counts.json": "zirkatool-assess.schema.json",
    "export.json": "zirkatool-export.schema.json",
    "check-play.json": "zirkatool-check.schema.json",
    "check-control.json": "zirkatool-check.schema.json",
    "check-copula.json": "zirkatool-check.schema.json",
    "check-lockstep.json": "zirkatool-check.schema.json",
    "diff.json": "zirkatool-diff.schema.json",
    "sensitivity.json": "zirkatool-sensitivity.schema.json",
    "summary.json": "zirkatool-summary.schema.json",
}
unused = set(schemas) - set(documents.values())
assert not unused, f"schemas that no output is checked against: {sorted(unused)}"

def validator(name):
    schema = schemas[name]
    assert schema.get("$schema") == "https://json-schema.org/draft/2020-12/schema", f"{name}: {schema.get('$schema')}"
    cls = jsonschema.validators.validator_for(schema)
    assert cls is jsonschema.Draft202012Validator, f"{name}: {cls}"
    cls.check_schema(schema)
    return cls(schema)

def errors(name, document):
    return [f"{'/'.join(map(str, e.absolute_path))}: {e.message}" for e in validator(name).iter_errors(document)]

loaded = {}
for path, name in documents.items():
    document = json.loads(pathlib.Path(path).read_text())
    found = errors(name, document)
    assert not found, f"FAIL: {path} against {name}:\n  " + "\n  ".join(found[:10])
    loaded[path] = document

# A document with a faulty object: the first object of the output (an array's first item).
def first_object(document):
    return document[0] if isinstance(document, list) else document

for path, name in documents.items():
    removed = copy.deepcopy(loaded[path])
    key = next(iter(first_object(removed)))
    del first_object(removed)[key]
    assert errors(name, removed), f"FAIL: {path} without its key {key!r} passes {name}"
    added = copy.deepcopy(loaded[path])
    first_object(added)["unknown_key"] = 1
    assert errors(name, added), f"FAIL: {path} with an unknown key passes {name}"

# A fault deeper in: a play's fractile of another type, a commodity's units missing.
broken = copy.deepcopy(loaded["assess.json"])
broken[0]["commodities"][0]["uncond_fractiles"]["f50"] = "0"
assert errors("zirkatool-assess.schema.json", broken), "a fractile that is a string passes"
broken = copy.deepcopy(loaded["export.json"])
del broken[0]["commodities"][3]["units"]
assert errors("zirkatool-export.schema.json", broken), "a commodity without its units passes"

# What the schemas leave open, checked by the worked example's report (WORKED.LIS).
plays = loaded["assess.json"]
assert [p["status"] for p in plays] == ["assessed", "assessed", "refused", "failed"], [p["status"] for p in plays]
assert plays[2]["line"] == 8 and plays[3]["line"] is None, plays[2:]
# Without the count fractiles none is computed: null, never zeros.
assert all(c["num_fractiles"] is None for p in plays[:2] for c in p["commodities"])
# With them, the oil row of the report: Cond. No. of Accumulations F95 to F05 = 1 2 4 5 7.
oil = loaded["assess-counts.json"][0]["commodities"][0]
assert oil["commodity"] == "oil" and oil["num_fractiles"] == {"f95": 1, "f75": 2, "f50": 4, "f25": 5, "f05": 7}, oil
# The tolerance in the unit --tolerance takes: per cent (the default 5), not a fraction.
assert loaded["check-play.json"]["tolerance_percent"] == 5
assert loaded["check-control.json"]["model"] == "mixture" and loaded["check-copula.json"]["model"] == "gaussian copula"
assert "blend" in loaded["check-control.json"]["commodities"][0], "the case at the dependency 0.5"
assert loaded["check-lockstep.json"]["dependency"] == 1
assert all("blend" not in c for c in loaded["check-lockstep.json"]["commodities"])
# The case at the dependency is there exactly when the dependency lies between 0 and 1.
broken = copy.deepcopy(loaded["check-control.json"])
del broken["commodities"][2]["blend"]
assert errors("zirkatool-check.schema.json", broken), "an aggregation at 0.5 without its blend passes"
broken = copy.deepcopy(loaded["check-lockstep.json"])
broken["commodities"][0]["blend"] = loaded["check-control.json"]["commodities"][0]["blend"]
assert errors("zirkatool-check.schema.json", broken), "an aggregation at 1 with a blend passes"
# Standard input is named as given and found on no disk.
exported = loaded["export.json"]
assert [e["file"] for e in exported] == ["WORKED.AGG", "BASIN.AGG", "-"], [e["file"] for e in exported]
assert exported[2]["file_on_disk"] == "" and exported[2]["commodities"] == json.loads(
    pathlib.Path("export-file.json").read_text())[0]["commodities"]
kinds = sorted({d["kind"] for d in loaded["diff.json"]})
assert kinds == ["input", "kind", "only_new", "only_old", "result"], kinds

print(f"ok: {len(documents)} outputs valid against {len(schemas)} schemas (Draft 2020-12), each refused with a key "
      f"removed or an unknown key added")
PY
