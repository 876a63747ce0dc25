#!/usr/bin/env bash
# zirkatool as a shell runs it, where the test process cannot stand in: a
# standard output that is full or closed, the file size limit of `ulimit -f`
# (whose signal would otherwise end the program and leave its temporary
# files), a signal that ends it, and a memory limit under the Monte Carlo
# check. Each failure is reported with its number, and nothing is left half
# written.
set -uo pipefail
build_dir=$1
source_dir=$2
tool=$build_dir/zirkatool
fixtures=$source_dir/tests/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*"; exit 1; }
# expect WHAT CODE ERR: the last run's exit code and standard error.
expect() {
  [[ $code == "$2" ]] || fail "$1: exit code $code, not $2 ($(cat err))"
  [[ $(cat err) == "$3" ]] || fail "$1: standard error '$(cat err)', not '$3'"
  echo "ok: $1"
}
no_temporary_files() {
  local left
  left=$(find . -name '*.~*')
  [[ -z $left ]] || fail "$1: temporary files left: $left"
}

cp "$fixtures/WORKED.DAT" P.DAT
cp "$fixtures/aggregation/NORTH.AGG" "$fixtures/aggregation/SOUTH.AGG" .
printf 'ZIRKSUMSCR.911\r\nP\r\nA\r\n0.5\r\nNORTH.AGG\r\nSOUTH.AGG\r\n' > C.CTL
written="zirkatool: Runtime error 101 at write standard output."

"$tool" export NORTH.AGG > /dev/full 2> err; code=$?
expect "export > /dev/full" 101 "$written"
"$tool" export NORTH.AGG >&- 2> err; code=$?
expect "export >&-" 101 "$written"
"$tool" check P.DAT --trials 1000 > /dev/full 2> err; code=$?
expect "check > /dev/full" 101 "$written"
"$tool" assess P.DAT --json > /dev/full 2> err; code=$?
expect "assess --json > /dev/full" 101 "$written"
rm -f P.LIS P.AGG

# A CSV cut by a full disk: 4 kB of it, then 101.
(ulimit -f 4; "$tool" export NORTH.AGG SOUTH.AGG NORTH.AGG SOUTH.AGG > cut.csv 2> err); code=$?
expect "export past the file size limit" 101 "$written"
[[ $(stat -c %s cut.csv) == 4096 ]] || fail "the cut CSV holds $(stat -c %s cut.csv) bytes"

# Outputs past the file size limit: 101 at the write, no temporary file, an
# existing page as it was.
echo "AN EARLIER PAGE" > page.html
(ulimit -f 1; "$tool" assess P.DAT 2> err); code=$?
dos_work="C:$(pwd | tr '[:lower:]/' '[:upper:]\\')"
expect "assess past the file size limit" 101 "zirkatool: P.DAT: Runtime error 101 at write $dos_work\\P.LIS."
(ulimit -f 1; "$tool" aggregate C.CTL 2> err); code=$?
[[ $code == 101 ]] || fail "aggregate past the file size limit: exit code $code"
(ulimit -f 1; "$tool" plot NORTH.AGG SOUTH.AGG -o p.svg 2> err); code=$?
expect "plot past the file size limit" 101 "zirkatool: p.svg: Runtime error 101 at write p.svg."
(ulimit -f 1; "$tool" report P.DAT -o page.html 2> err); code=$?
expect "report past the file size limit" 101 "zirkatool: page.html: Runtime error 101 at write page.html."
[[ $(cat page.html) == "AN EARLIER PAGE" ]] || fail "the earlier page was changed"
[[ ! -e p.svg ]] || fail "a cut picture was left"
no_temporary_files "past the file size limit"

# SIGTERM in the middle of a check ends the program as the signal does.
"$tool" report P.DAT C.CTL -o checked.html --check --trials 10000000 --jobs 1 2> err &
sleep 0.5
kill -TERM $!
wait $!; code=$?
[[ $code == 143 ]] || fail "SIGTERM: exit code $code, not 143"
[[ ! -e checked.html ]] || fail "SIGTERM: a page was written"
no_temporary_files "SIGTERM"
echo "ok: SIGTERM"

# Memory that runs out: a clear message, not an abort. (A sanitizer build
# does not start under such a limit; it is left out there.)
if (ulimit -v 400000; "$tool" --version > /dev/null 2>&1); then
  (ulimit -v 400000; "$tool" check P.DAT --trials 10000000 > out 2> err); code=$?
  expect "a check beyond the memory limit" 8 "zirkatool check: not enough memory"
  [[ ! -s out ]] || fail "a check beyond the memory limit printed a table"
else
  echo "skipped: the memory limit (the program does not start under it)"
fi
echo "all passed"
