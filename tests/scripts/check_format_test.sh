#!/usr/bin/env bash
# scripts/check-format in a small repository of its own: it names and refuses
# a source that is not laid out as .clang-format says, passes once the source
# is, and checks new sources that git does not track yet.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$source_dir/scripts/check-format" "$work/scripts/"
cp "$source_dir/.clang-format" "$work/"
cd "$work"
git init -q .
printf 'int  Twice(int x){return 2*x;}\n' > bad.cpp
printf 'int Once(int x) { return x; }\n' > good.h
git add .

fail() { echo "FAIL: $*"; exit 1; }

if out=$(bash scripts/check-format 2>&1); then fail "an unformatted source passed: $out"; fi
grep -q '  bad.cpp' <<<"$out" || fail "the unformatted source is not named: $out"
grep -q 'good.h' <<<"$out" && fail "a formatted source is named: $out"

clang-format -i --style=file bad.cpp
out=$(bash scripts/check-format 2>&1) || fail "formatted sources were refused: $out"

printf 'int  Again(){return 1;}\n' > new.cpp  # not yet added to git: still checked
if out=$(bash scripts/check-format 2>&1); then fail "an unformatted new source passed: $out"; fi
grep -q '  new.cpp' <<<"$out" || fail "the unformatted new source is not named: $out"
echo "check-format: 3 cases passed"
