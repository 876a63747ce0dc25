# Files that other users or other programs share with zirka:
#   - a link planted by another user in a shared drop folder (sticky, every
#     one may write) does not lead the victim's run into a file of theirs;
#   - a member of the file's group saves another user's play in a group-shared
#     folder: the play stays the owner's, who can still save it;
#   - a play or a control file changed on disk while it is edited is not
#     written over unasked, also when only its bytes tell (same size, time
#     put back).
# The first two need the superuser, who runs zirka as the other users.
. "$(dirname "$0")/lib.sh"

victim=65534     # the user who runs zirka (nobody)
attacker=54321   # another user, who owns the planted link and the shared play
group=54323      # the group of the shared folder

dos_work=$(e2e_dos_name "$E2E_WORK")

# stat_of FILE: owner, group and mode as "uid:gid mode".
stat_of() { stat -c '%u:%g %a' "$1"; }

if [[ $(id -u) == 0 ]] && command -v setpriv > /dev/null 2>&1; then
  # The other users reach the program and the working folder.
  chmod 0755 "$E2E_DIR"
  mkdir "$E2E_DIR/prog"
  cp "$E2E_BUILD/zirka" "$E2E_DIR/prog/zirka"
  chmod 0755 "$E2E_DIR/prog" "$E2E_DIR/prog/zirka" "$E2E_WORK"
  as_user() { printf "setpriv --reuid=%s --regid=%s --groups=%s '%s'" "$1" "$1" "$group" "$E2E_DIR/prog/zirka"; }

  # ---- A planted link in a shared drop folder: Runtime error 5 at create.
  mkdir -m 1777 "$E2E_WORK/DROP"
  mkdir "$E2E_DIR/home"
  printf 'THE VICTIM'"'"'S OWN FILE\r\n' > "$E2E_DIR/home/PRECIOUS"
  chown -R "$victim:$victim" "$E2E_DIR/home"
  cp "$E2E_SOURCE/tests/fixtures/WORKED.DAT" "$E2E_WORK/DROP/PLAY1"
  chown "$victim:$victim" "$E2E_WORK/DROP/PLAY1"
  ln -s "$E2E_DIR/home/PRECIOUS" "$E2E_WORK/DROP/PLAY1.LIS"
  chown -h "$attacker:$attacker" "$E2E_WORK/DROP/PLAY1.LIS"
  e2e_start "$(as_user $victim)"
  e2e_wait_text "Name of data file"
  e2e_type 'drop\play1'
  e2e_keys Enter
  e2e_wait_text "Select one :"
  e2e_type a
  e2e_wait_text "Include number-of-accumulations computation? (Y/N) "
  e2e_type n
  e2e_wait_text "This is run number : "
  e2e_keys Enter
  e2e_check "exit code of a refused link" 5 "$(e2e_wait_end)"
  report="Runtime error 5 at create $dos_work\\DROP\\PLAY1.LIS."
  e2e_check "report readable after the end" "$report" "$(e2e_text_at 1 24 ${#report})"
  e2e_check "the victim's file" "THE VICTIM'S OWN FILE" "$(tr -d '\r' < "$E2E_DIR/home/PRECIOUS")"
  e2e_check "the drop folder" "PLAY1 PLAY1.LIS" "$(ls "$E2E_WORK/DROP" | tr '\n' ' ' | sed 's/ $//')"
  cmp -s "$E2E_WORK/DROP/PLAY1" "$E2E_SOURCE/tests/fixtures/WORKED.DAT" || e2e_fail "the play data file changed"
  echo "ok: the play data file is as it was"

  # ---- Another user's play saved by a member of its group.
  mkdir "$E2E_WORK/SHARED"
  chown "0:$group" "$E2E_WORK/SHARED"
  chmod 2775 "$E2E_WORK/SHARED"
  cp "$E2E_SOURCE/tests/fixtures/WORKED.DAT" "$E2E_WORK/SHARED/PLAY2"
  chown "$attacker:$group" "$E2E_WORK/SHARED/PLAY2"
  chmod 0664 "$E2E_WORK/SHARED/PLAY2"
  for editor in $victim $attacker; do
    e2e_start "$(as_user $editor)"
    e2e_wait_text "Name of data file"
    e2e_type 'shared\play2'
    e2e_keys Enter
    e2e_wait_text "Select one :"
    e2e_type e
    e2e_wait_text "Editing file :"
    e2e_type "SAVED BY $editor"
    e2e_keys Escape
    e2e_wait_text "X = Exit and save file"
    e2e_type x
    e2e_check "exit code of the save by user $editor" 0 "$(e2e_wait_end)"
    e2e_check "play name saved by user $editor" "SAVED BY $editor" "$(sed -n 4p "$E2E_WORK/SHARED/PLAY2" | tr -d '\r')"
    e2e_check "owner, group and mode after the save by user $editor" "$attacker:$group 664" \
      "$(stat_of "$E2E_WORK/SHARED/PLAY2")"
    e2e_check "the shared folder after the save by user $editor" "PLAY2" "$(ls -A "$E2E_WORK/SHARED")"
  done
else
  echo "skipped: other users need the superuser and setpriv"
fi

# ---- A file changed on disk while it is edited: asked, and N keeps the other change.
# changed_while_edited PROGRAM PROMPT NAME FILE CHANGE: edits FILE (typed as
# NAME at PROMPT) in PROGRAM, runs the shell command CHANGE when the exit menu
# shows, saves with X, answers N to the question and quits: the file must
# then hold what CHANGE left in it, which it also copied to FILE.other.
changed_while_edited() {
  local program=$1 prompt=$2 name=$3 file=$4 change=$5
  e2e_start "'$E2E_BUILD/$program'"
  e2e_wait_text "$prompt"
  e2e_type "$name"
  e2e_keys Enter
  e2e_wait_text "Select one :"
  e2e_type e
  e2e_wait_text "Editing file :"
  e2e_type "MY CHANGES"
  e2e_keys Escape
  e2e_wait_text "X = Exit and save file"
  (cd "$E2E_WORK" && eval "$change") || e2e_fail "the other writer's change failed"
  cp "$E2E_WORK/$file" "$E2E_DIR/$file.other"
  e2e_type x
  local question="File changed on disk since it was loaded - overwrite it? (Y/N)"
  e2e_wait_text "$question"
  e2e_check "$program: the question on the message line" "  $question  " "$(e2e_text_at 7 23 66)"
  e2e_type n
  e2e_wait_gone_text "$question"
  e2e_wait_cursor "33 19"
  echo "ok: $program: back behind \"Select one : \""
  e2e_type q
  e2e_check "$program: exit code of the quit" 0 "$(e2e_wait_end)"
  cmp -s "$E2E_WORK/$file" "$E2E_DIR/$file.other" || e2e_fail "$program: the other writer's change was written over"
  echo "ok: $program: the other writer's change is kept"
}

# Another editor saves the play meanwhile: a new file under the name.
cp "$E2E_SOURCE/tests/fixtures/WORKED.DAT" "$E2E_WORK/PLAY3"
changed_while_edited zirka "Name of data file" play3 PLAY3 \
  "sed 's/^Sample Basin/Their changes/' PLAY3 > PLAY3.new && mv PLAY3.new PLAY3"

# Another writer changes the file in place, to contents of the same size, and
# puts its time back as cp -p, rsync -t or touch -r do: device, inode, size
# and time are as loaded, only the bytes tell.
# same_size_in_place FILE OLD NEW: OLD becomes NEW (as long) in FILE itself.
same_size_in_place() {
  touch -r "$1" "$1.time" && sed "s/$2/$3/" "$1" > "$1.new" && cat "$1.new" > "$1" &&
    touch -r "$1.time" "$1" && rm "$1.new" "$1.time"
}
# changed_in_place PROGRAM PROMPT NAME FILE OLD NEW
changed_in_place() {
  local before
  before=$(stat -c '%i %s %y' "$E2E_WORK/$4")
  changed_while_edited "$1" "$2" "$3" "$4" "same_size_in_place $4 '$5' '$6'"
  e2e_check "$1: inode, size and time of the file changed in place" "$before" "$(stat -c '%i %s %y' "$E2E_WORK/$4")"
  grep -q "$6" "$E2E_WORK/$4" || e2e_fail "$1: the change in place is not in the file"
}
cp "$E2E_SOURCE/tests/fixtures/WORKED.DAT" "$E2E_WORK/PLAY4"
changed_in_place zirka "Name of data file" play4 PLAY4 'Sample Play' 'Their Play!'
printf 'ZIRKSUMSCR.911\r\nBASIN STUDY\r\nNORTH\r\n0.5\r\n' > "$E2E_WORK/BASIN.CTL"
changed_in_place zirksum "Name of aggregation control file" basin.ctl BASIN.CTL 'BASIN STUDY' 'THEIR STUDY'
