# Write failures through the real programs: the run-time error report stays
# readable on the last screen and on standard error, the exit code is the
# error's number, and the inputs are as they were.
#   - zirka assesses a play whose report name leads to the full device.
#   - zirksum saves a control file whose folder was moved away while the exit
#     menu waited.
#   - zirka saves a play and writes a report past a file size limit.
. "$(dirname "$0")/lib.sh"

# The DOS name of the working folder ("." in its name: not an extension).
dos_work="C:$(printf '%s' "$E2E_WORK" | tr '/a-z' '\\A-Z')"

# ---- A report on a full device: Runtime error 101.
if [[ -c /dev/full ]]; then
  cp "$E2E_SOURCE/tests/fixtures/WORKED.DAT" "$E2E_WORK/PLAY1"
  ln -s /dev/full "$E2E_WORK/PLAY1.LIS"
  e2e_start "'$E2E_BUILD/zirka'"
  e2e_assess play1
  e2e_check "exit code of a disk write error" 101 "$(e2e_wait_end)"
  report="Runtime error 101 at write $dos_work\\PLAY1.LIS."
  e2e_check "report readable after the end" "$report" "$(e2e_text_at 1 24 ${#report})"
  e2e_check "report on standard error" "$report" "$(cat "$E2E_DIR/stderr")"
  e2e_check "prompt below the report" "E2E-PROMPT\$" "$(e2e_text_at 1 25 11)"
  cmp -s "$E2E_WORK/PLAY1" "$E2E_SOURCE/tests/fixtures/WORKED.DAT" || e2e_fail "the play data file changed"
  echo "ok: the play data file is as it was"
  [[ -c /dev/full ]] || e2e_fail "/dev/full is no longer the full device"
  rm -f "$E2E_WORK"/PLAY1*
else
  echo "skipped: no /dev/full"
fi

# ---- A save into a folder that went away: Runtime error 3.
# Component names are taken from the working folder, like every relative name.
mkdir "$E2E_WORK/SUB"
cp "$E2E_SOURCE/tests/fixtures/aggregation/NORTH.AGG" "$E2E_WORK/SUB/NORTH.AGG"
printf 'ZIRKSUMSCR.911\r\nPROJECT\r\nNORTH ONLY\r\n0.5\r\nSUB\\NORTH.AGG\r\n' > "$E2E_WORK/SUB/BASIN.CTL"
cp "$E2E_WORK/SUB/BASIN.CTL" "$E2E_DIR/BASIN.CTL"
e2e_start "'$E2E_BUILD/zirksum'"
e2e_wait_text "Name of aggregation control file"
e2e_type 'sub\basin.ctl'
e2e_keys Enter
e2e_wait_text "Do what with this file ?"
e2e_type e
e2e_wait_text "Editing file :"
e2e_type Changed
e2e_keys Escape
e2e_wait_text "X = Exit and save file"
mv "$E2E_WORK/SUB" "$E2E_WORK/MOVED"
e2e_type x
e2e_check "exit code of a missing folder" 3 "$(e2e_wait_end)"
report="Runtime error 3 at save $dos_work\\SUB\\BASIN.CTL."
e2e_check "report readable after the end" "$report" "$(e2e_text_at 1 24 ${#report})"
e2e_check "report on standard error" "$report" "$(cat "$E2E_DIR/stderr")"
cmp -s "$E2E_WORK/MOVED/BASIN.CTL" "$E2E_DIR/BASIN.CTL" || e2e_fail "the control file changed"
e2e_check "files in the moved folder" "BASIN.CTL NORTH.AGG" "$(ls "$E2E_WORK/MOVED" | tr '\n' ' ' | sed 's/ $//')"
e2e_check "nothing in the working folder but the moved one" "MOVED" "$(ls "$E2E_WORK")"

# ---- A file size limit (ulimit -f): Runtime error 101, not the limit's signal.
# limited BLOCKS: the command that runs zirka with files limited to BLOCKS x
# 512 bytes. With no room at all a save fails (and so does the copy of the
# report on standard error); with 512 bytes the report of a run does.
limited() {
  printf 'ulimit -f %s\nexec "%s"\n' "$1" "$E2E_BUILD/zirka" > "$E2E_DIR/limited-$1.sh"
  printf "sh '%s'" "$E2E_DIR/limited-$1.sh"
}
mkdir "$E2E_WORK/LIMIT"
cp "$E2E_SOURCE/tests/fixtures/WORKED.DAT" "$E2E_WORK/LIMIT/PLAY1"

e2e_start "$(limited 0)"
e2e_wait_text "Name of data file"
e2e_type 'limit\play1'
e2e_keys Enter
e2e_wait_text "Select one :"
e2e_type e
e2e_wait_text "Play attribute probabilities for"
e2e_type Changed
e2e_keys Escape
e2e_wait_text "X = Exit and save file"
e2e_type x
e2e_check "save past the size limit: exit code" 101 "$(e2e_wait_end)"
report="Runtime error 101 at save $dos_work\\LIMIT\\PLAY1."
e2e_check "save past the size limit: report" "$report" "$(e2e_text_at 1 24 ${#report})"
e2e_check "save past the size limit: terminal modes restored" "$(e2e_modes_before)" "$(e2e_modes)"
e2e_check "save past the size limit: no temporary file" "PLAY1" "$(ls "$E2E_WORK/LIMIT")"
cmp -s "$E2E_WORK/LIMIT/PLAY1" "$E2E_SOURCE/tests/fixtures/WORKED.DAT" || e2e_fail "the play changed"
echo "ok: save past the size limit: the play is as it was"

e2e_start "$(limited 1)"
e2e_assess 'limit\play1'
e2e_check "report past the size limit: exit code" 101 "$(e2e_wait_end)"
report="Runtime error 101 at write $dos_work\\LIMIT\\PLAY1.LIS."
e2e_check "report past the size limit: on standard error" "$report" "$(cat "$E2E_DIR/stderr")"
e2e_check "report past the size limit: terminal modes restored" "$(e2e_modes_before)" "$(e2e_modes)"
e2e_check "report past the size limit: what fitted" 512 "$(wc -c < "$E2E_WORK/LIMIT/PLAY1.LIS")"
