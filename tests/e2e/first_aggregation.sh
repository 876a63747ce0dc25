# The README's first aggregation, step by step in the real zirksum: started in
# a study folder above the folder of the plays, a new control file; the
# project page; the component page of eight slots; a name looked up relative
# to the folder zirksum started in (a bare name in the plays' folder is not
# found); saved and aggregated from the exit menu. The outputs lie beside the
# control file, which holds the names as typed.
. "$(dirname "$0")/lib.sh"

fixtures=$E2E_SOURCE/tests/fixtures
mkdir -p "$E2E_WORK/plays"
cp "$fixtures/WORKED.DAT" "$E2E_WORK/plays/PLAY1"
cp "$fixtures/WORKED.AGG" "$E2E_WORK/plays/PLAY1.AGG"
cp "$fixtures/aggregation/SOUTH.AGG" "$E2E_WORK/plays/"
dos_work=$(e2e_dos_name "$E2E_WORK")

e2e_start "'$E2E_BUILD/zirksum'"
e2e_wait_text "Name of aggregation control file (new or old)"
e2e_type study.ctl
e2e_keys Enter
e2e_wait_text "does not exist. OK to create it?"
e2e_type y

# The project page: three fields, a new file's dependency 0.0.
e2e_wait_text "Aggregation name"
e2e_check "a new control file's dependency" "0.0" "$(e2e_text_at 31 18 3)"
e2e_wait_cursor "20 6"
e2e_type_fields "North basin study" "All plays" 0.5
e2e_wait_cursor "31 18"  # Return on the dependency stays there
e2e_keys PageDown

# The component page: slots 1 to 8.
e2e_wait_text "COMPONENTS OF THE AGGREGATION"
e2e_check "the first slot" "  1" "$(e2e_text_at 11 7 3)"
e2e_check "the eighth slot, the last of the page" "  8" "$(e2e_text_at 11 21 3)"
e2e_wait_cursor "16 7"
e2e_type_fields 'plays\play1.agg'
e2e_wait_cursor "16 9"
e2e_type_fields 'south.agg'  # looked up in the study folder, where it is not
e2e_wait_text "No such file"
e2e_wait_cursor "16 9"
e2e_type_fields 'plays\south.agg'
e2e_wait_cursor "16 11"
e2e_keys Escape
e2e_wait_text "A = Aggregate plays (and save file)"
e2e_type a
e2e_wait_text "This is run number : "
e2e_type first
e2e_keys Enter
e2e_wait_text "Print how many copies of output summary file (0..9) ? "
e2e_check "components counted" "Components aggregated = 2" "$(e2e_text_at 25 18 25)"
e2e_check "the report beside the control file" "  Output summary file :   $dos_work\\STUDY.AGL  " \
  "$(e2e_text_at 1 20 $((38 + ${#dos_work})))"
e2e_check "the aggregate beside the control file" "Aggregation data file :   $dos_work\\STUDY.AGG  " \
  "$(e2e_text_at 1 22 $((38 + ${#dos_work})))"
e2e_type 0
e2e_check "exit code" 0 "$(e2e_wait_end)"

e2e_check "the study folder" "STUDY.AGG STUDY.AGL STUDY.CTL plays" "$(cd "$E2E_WORK" && echo *)"
expected=$(printf 'ZIRKSUMSCR.911\r\nNorth basin study\r\nAll plays\r\n0.5\r\nplays\\play1.agg\r\nplays\\south.agg\r\n' | od -c)
e2e_check "the control file, names as typed" "$expected" "$(od -c < "$E2E_WORK/STUDY.CTL")"
e2e_check "the aggregate's name" "All plays" "$(sed -n 3p "$E2E_WORK/STUDY.AGG" | tr -d '\r')"
