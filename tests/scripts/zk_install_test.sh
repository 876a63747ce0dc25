#!/usr/bin/env bash
# `./zk install` into prefixes that do not exist yet: a prefix named relative
# to the folder it is called from, and the default ~/.local of a fresh home.
# Each gets the three programs, the same bytes as the build's, each of which
# runs and tells its version, the three man pages as the sources hold
# them, where `man` finds them by the program's name, and the JSON Schema of
# each of zirkatool's JSON outputs as the sources hold them.
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# installed PREFIX: checks what an install under PREFIX holds.
installed() {
  local prefix=$1 program
  for program in zirka zirksum zirkatool; do
    [[ -x $prefix/bin/$program ]] || fail "$prefix/bin/$program is not installed"
    cmp -s "$prefix/bin/$program" "$build_dir/$program" || fail "$prefix/bin/$program is not the built program"
    [[ $("$prefix/bin/$program" --version) == "$program 91.09" ]] || fail "$prefix/bin/$program --version"
    cmp -s "$prefix/share/man/man1/$program.1" "$source_dir/man/$program.1" ||
      fail "$prefix/share/man/man1/$program.1 is not the man page"
    if command -v man > /dev/null 2>&1; then
      [[ $(MANPATH="$prefix/share/man" man -w "$program") == "$prefix/share/man/man1/$program.1" ]] ||
        fail "man does not find $program under $prefix"
    fi
  done
  local output
  for output in assess check diff export sensitivity summary; do
    cmp -s "$prefix/share/zirkatool/schemas/zirkatool-$output.schema.json" \
      "$source_dir/schemas/zirkatool-$output.schema.json" || fail "the schema of $output is not installed under $prefix"
  done
  echo "ok: $prefix"
}

mkdir "$work/caller"
(cd "$work/caller" && ZK_BUILD=$build_dir bash "$source_dir/zk" install inst/tools > /dev/null) ||
  fail "./zk install inst/tools"
installed "$work/caller/inst/tools"
[[ ! -e $source_dir/inst ]] || fail "the relative prefix was placed in the checkout"

mkdir "$work/home"
(cd "$work/caller" && HOME=$work/home ZK_BUILD=$build_dir bash "$source_dir/zk" install > /dev/null) ||
  fail "./zk install without a prefix"
installed "$work/home/.local"
