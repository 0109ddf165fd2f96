#!/usr/bin/env bash
# End-to-end cases of the headless solver: solve_cases.sh CASE QUELLOR DATA DEFAULT_SHEET
#
# Each case_* function runs the built program and checks its standard output, standard error and
# exit status exactly. Status 0: the case passed; 1: it failed (the reason and both streams are
# printed); 77: it cannot run on this machine.
set -uo pipefail

case_name=$1
quellor=$2
data=$3
default_sheet=$4  # the program's own default sheet, tank/default.sheet
mailbox=${QUELLOR_TEST_MAILBOX:-}

# Numbers must not drift with the machine's settings; one case sets a comma locale itself.
export LC_ALL=C
unset LANG LC_NUMERIC LANGUAGE

work=$(mktemp -d /tmp/quellor-solve.XXXXXX)
trap 'rm -rf "$work"' EXIT
out=$work/stdout
err=$work/stderr
status=0
arrows='*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>'
zero='0.00000000000000E+000'
number_form='^-?[0-9][.][0-9]{14}E[+-][0-9]{3,}$'

fail() {
  echo "FAIL ($case_name): $*"
  echo "--- exit status $status; standard output:"
  head -c 3000 "$out"
  echo "--- standard error:"
  head -c 3000 "$err"
  exit 1
}

skip() {
  echo "SKIP ($case_name): $*"
  exit 77
}

# solve ARGS...: quellor --solve ARGS, standard input from $input (default: nothing).
solve() {
  "$quellor" --solve "$@" <"${input:-/dev/null}" >"$out" 2>"$err"
  status=$?
}

starts_within() {
  (ulimit -v "$1" && exec "$quellor" --solve --runs 0) >/dev/null 2>&1
}

# Sets $baseline to the address space (KiB, within 1 MiB) the program needs to start and do
# nothing: the libraries it maps (the window's toolkit among them) are the bulk of it. Skips the
# case where it cannot start in 8 GiB (a sanitizer build reserves terabytes).
measure_baseline() {
  local low=0 high=8388608 middle
  starts_within "$high" || skip "the program does not start in $high KiB of address space"
  while [ $((high - low)) -gt 1024 ]; do
    middle=$(((low + high) / 2))
    if starts_within "$middle"; then high=$middle; else low=$middle; fi
  done
  baseline=$high
}

# Like solve, with the address space limited to $1 KiB: a reader that kept the whole input, or a
# whole long line, in memory could not stay below it.
solve_within() {
  local limit=$1
  shift
  (ulimit -v "$limit" && exec "$quellor" --solve "$@") <"${input:-/dev/null}" >"$out" 2>"$err"
  status=$?
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}

# expect_stdout LINE...: standard output is exactly these lines.
expect_stdout() {
  printf '%s\n' "$@" | diff - "$out" >"$work/diff" || fail "standard output differs: $(cat "$work/diff")"
}

expect_stdout_empty() {
  [ ! -s "$out" ] || fail "standard output is not empty"
}

# expect_stderr LINE...: standard error is exactly these lines.
expect_stderr() {
  printf '%s\n' "$@" | diff - "$err" >"$work/diff" || fail "standard error differs: $(cat "$work/diff")"
}

# The first 7 lines of every answer, with the default user id and password.
answer_head() {
  printf '%s\n' "${1:-$mailbox}" ULOHA "$arrows" "${2:-<USERID>}" "${3:-<HESLO>}" KONTROLA VANA1
}

# keep NAME: saves the last run's streams and status under NAME.
keep() {
  cp "$out" "$work/$1.stdout"
  cp "$err" "$work/$1.stderr"
  echo "$status" >"$work/$1.status"
}

# expect_same_as NAME: the last run gave exactly what the run kept as NAME gave.
expect_same_as() {
  diff "$work/$1.stdout" "$out" >"$work/diff" || fail "standard output differs from $1: $(cat "$work/diff")"
  diff "$work/$1.stderr" "$err" >"$work/diff" || fail "standard error differs from $1: $(cat "$work/diff")"
  [ "$(cat "$work/$1.status")" -eq "$status" ] || fail "exit status differs from $1"
}

expect_usage_error() {
  expect_status 2
  expect_stdout_empty
  expect_stderr "$@"
}

# A sheet file made from the default sheet by a sed script.
edited_sheet() {
  sed "$1" "$default_sheet" >"$work/edited.sheet"
  echo "$work/edited.sheet"
}

# The cell (X, Y) of a grid CSV: line Y + 1, field X + 1.
grid_cell() {
  awk -F, -v X="$2" -v Y="$3" 'NR == Y + 1 { print $(X + 1) }' "$1"
}

# expect_only_files FOLDER NAME...: the folder holds exactly these files, no temporary one.
expect_only_files() {
  local folder=$1
  shift
  printf '%s\n' "$@" | diff - <(find "$folder" -mindepth 1 -printf '%f\n' | sort) >/dev/null ||
    fail "$folder holds: $(find "$folder" -mindepth 1 -printf '%f ')"
}

expect_grid_shape() {
  awk -F, 'NF != 201 || $0 !~ /^-?[0-9]+(,-?[0-9]+)*$/ { bad = NR } END { exit bad || NR != 201 }' "$1" ||
    fail "$1 is not 201 lines of 201 integers"
}

# 1 MiB of every byte value in turn (NUL, CR, LF, controls, invalid UTF-8), then a newline.
write_binary_junk() {
  local byte
  for byte in $(seq 0 255); do printf '%b' "\\0$(printf %03o "$byte")"; done >"$work/block"
  for _ in $(seq 12); do cat "$work/block" "$work/block"; done >"$work/block8k"
  for _ in $(seq 128); do cat "$work/block8k"; done >"$1"
  echo >>"$1"
}

# ---------------------------------------------------------------------------------------------

case_default_sheet_gives_the_18_answer_lines() {
  # No display at all: the headless path must never reach the window toolkit.
  env -u DISPLAY -u WAYLAND_DISPLAY "$quellor" --solve --runs 2 --count 30 >"$out" 2>"$err"
  status=$?
  expect_status 0
  [ "$(wc -l <"$out")" -eq 18 ] || fail "not 18 lines"
  answer_head | diff - <(head -n 7 "$out") >/dev/null || fail "lines 1-7 are not the fixed head"
  tail -n 11 "$out" | grep -Evq "$number_form" && fail "lines 8-18 are not all in the number form"
  [ "$(sed -n 1p "$err")" = "Poc.Iteraci = 60" ] || fail "first label"
  sed -n 2p "$err" | grep -Eq '^Max[.]Odchylka = [0-9]+$' || fail "second label"
  [ "$(wc -l <"$err")" -eq 2 ] || fail "standard error holds more than the two labels"
}

case_default_job_gives_the_known_answer() {
  # The whole default job (100 runs of 300) against its answer as computed once and kept: any
  # change in the sheet, the set-up, the sweeps, the batching or the number form shows here.
  local answer=$data/default_job.answer
  solve --mailbox "$(head -n 1 "$answer")"
  expect_status 0
  diff "$answer" "$out" >"$work/diff" || fail "the answer differs: $(cat "$work/diff")"
  expect_stderr "Poc.Iteraci = 30000" "Max.Odchylka = 0"
}

case_set_up_alone_gives_zero_at_free_probes() {
  # Right after the set-up every probe of the default sheet lies on a free cell at 0 µV.
  solve --runs 0
  expect_status 0
  expect_stdout "$(answer_head)" "$zero" "$zero" "$zero" "$zero" "$zero" "$zero" "$zero" "$zero" \
    "$zero" "$zero" "$zero"
  expect_stderr "Poc.Iteraci =" "Max.Odchylka ="
}

case_sheet_from_standard_input_equals_the_default() {
  solve --runs 2 --count 30
  keep default
  input=$default_sheet solve - --runs 2 --count 30
  expect_same_as default
  solve "$default_sheet" --runs 2 --count 30
  expect_same_as default
}

case_unread_standard_input_is_pointed_out() {
  # Standard input that could carry a sheet, while no SHEET is given: one line says that the
  # default sheet is solved all the same (even under --quiet). Nothing else changes.
  solve --runs 2 --count 30
  keep default
  solve --runs 2 --count 30 --quiet
  keep quiet
  printf 'pass word\n' >"$work/password"
  solve --runs 2 --count 30 --password-file "$work/password"
  keep password
  local notice="quellor: no SHEET given: solving the default sheet; '-' reads standard input"
  # standard input (pipe or file: of the default sheet, or of the password with "-") | options |
  # the kept run it equals | notice (yes/no)
  local rows=(
    "pipe||default|yes"
    "file||default|yes"
    "pipe|--quiet|quiet|yes"
    "file|--password-file \$work/password|password|yes"
    "pipe|--password-file -|password|no"
    "null||default|no"
    "closed||default|no"
    "pipe|-|default|no"
    "pipe|\$default_sheet|default|no"
  )
  local row how words kept said args fed
  for row in "${rows[@]}"; do
    IFS='|' read -r how words kept said <<<"$row"
    eval "args=($words)"
    fed=$default_sheet
    [ "$words" = "--password-file -" ] && fed=$work/password
    # shellcheck disable=SC2002  # a pipe is the point
    case $how in
      pipe) cat "$fed" | "$quellor" --solve --runs 2 --count 30 "${args[@]}" >"$out" 2>"$err" ;;
      file) "$quellor" --solve --runs 2 --count 30 "${args[@]}" <"$fed" >"$out" 2>"$err" ;;
      null) "$quellor" --solve --runs 2 --count 30 "${args[@]}" </dev/null >"$out" 2>"$err" ;;
      closed) "$quellor" --solve --runs 2 --count 30 "${args[@]}" <&- >"$out" 2>"$err" ;;
    esac
    status=$?
    if [ "$said" = yes ]; then
      { echo "$notice"; cat "$work/$kept.stderr"; } >"$work/expected.stderr"
    else
      cp "$work/$kept.stderr" "$work/expected.stderr"
    fi
    diff "$work/expected.stderr" "$err" >"$work/diff" || fail "$how $words: standard error: $(cat "$work/diff")"
    diff "$work/$kept.stdout" "$out" >/dev/null || fail "$how $words: standard output differs"
    [ "$status" -eq "$(cat "$work/$kept.status")" ] || fail "$how $words: exit status $status"
  done
}

case_sheet_with_crlf_line_ends_equals_the_default() {
  solve --runs 2 --count 30
  keep default
  sed 's/$/\r/' "$default_sheet" >"$work/crlf.sheet"
  solve "$work/crlf.sheet" --runs 2 --count 30
  expect_same_as default
}

case_user_password_and_mailbox_fill_their_lines() {
  printf 'se cret\r\nnot the password\n' >"$work/password"
  solve --runs 0 --user 'jan novak' --password-file "$work/password" --mailbox 'vana@x.example'
  expect_status 0
  diff <(answer_head 'vana@x.example' 'jan novak' 'se cret') <(head -n 7 "$out") >/dev/null ||
    fail "lines 1, 4 and 5"
}

case_count_text_goes_through_the_count_conversion() {
  # count text | runs | the iteration label after them
  local rows=(
    "-300|1|Poc.Iteraci = -300"           # a negative count lowers the total, no sweep
    "abc|1|Poc.Iteraci = 0"               # no digit: 0
    "-2147483648|2|Poc.Iteraci = 0"       # the total wraps at 32 bits
    "\$FFFFFFFF|3|Poc.Iteraci = -3"       # hexadecimal, as the 32-bit pattern
  )
  local row count runs label
  for row in "${rows[@]}"; do
    IFS='|' read -r count runs label <<<"$row"
    solve --runs "$runs" "--count=$count"
    expect_status 0
    expect_stderr "$label" "Max.Odchylka = 0"
  done
}

case_settle_stops_at_the_first_run_without_change() {
  # With every electrode at 0 V the field is at rest: the first run changes nothing.
  solve "$(edited_sheet 's/^\(Fi[1-4]\) = .*/\1 = 0/')" --settle --runs 100 --kernel plain
  expect_status 0
  expect_stderr "Poc.Iteraci = 300" "Max.Odchylka = 0"
}

case_settle_gives_up_after_the_given_runs() {
  solve --settle --runs 3 --count 10
  expect_status 0
  [ "$(sed -n 1p "$err")" = "Poc.Iteraci = 30" ] || fail "not 3 runs"
  sed -n 2p "$err" | grep -Eq '^Max[.]Odchylka = [1-9][0-9]*$' || fail "the field had settled"
}

case_plain_and_fast_kernels_give_the_same_answer() {
  solve --runs 3 --count 100 --kernel plain --grid "$work/plain.csv"
  expect_status 0
  keep plain
  solve --runs 3 --count 100 --kernel fast --grid "$work/fast.csv"
  expect_same_as plain
  cmp -s "$work/plain.csv" "$work/fast.csv" || fail "the grids differ"
}

# Every SIMD target that --simd offers here gives the default choice's answer and grid; a target
# the machine does not run is refused with the list of those it does.
case_every_simd_target_gives_the_same_answer() {
  solve --runs 3 --count 1000 --grid "$work/default.csv"
  expect_status 0
  keep default
  local offered target
  solve --simd none-such
  [ "$status" -eq 2 ] || fail "an unknown target gave exit status $status"
  offered=$(sed -n 's/.*: not a SIMD target that this machine runs; it runs //p' "$err")
  [ -n "$offered" ] || fail "the refusal names no target: $(cat "$err")"
  for target in ${offered//,/ }; do
    solve --runs 3 --count 1000 --simd "$target" --grid "$work/$target.csv"
    expect_same_as default
    cmp -s "$work/default.csv" "$work/$target.csv" || fail "the grid of --simd $target differs"
  done
}

case_comma_locale_gives_decimal_commas() {
  # The separator comes from the locale's name, whether or not this machine has it installed.
  solve --runs 2 --count 30
  expect_status 0
  { head -n 7 "$out"; tail -n 11 "$out" | tr . ,; } >"$work/commas"
  local locale
  for locale in cs_CZ.UTF-8 cs_CZ.utf8 de_DE.UTF-8; do
    LC_ALL=$locale solve --runs 2 --count 30
    expect_status 0
    diff "$work/commas" "$out" >/dev/null || fail "$locale: the numbers do not carry the comma"
  done
}

case_tank_side_0_faults_in_the_set_up() {
  # The first electrode's vertex divides by the side: the set-up faults, nothing is answered.
  solve "$(edited_sheet '1s/.*/A = 0/')"
  expect_status 3
  expect_stdout_empty
  expect_stderr "quellor: Floating point division by zero"
}

case_tank_side_0_without_electrodes_faults_in_the_answer() {
  # No electrode lines: the set-up draws nothing; the first probe divides by the side.
  solve "$(edited_sheet '1s/.*/A = 0/; 4,23d')" --runs 0
  expect_status 3
  expect_stdout "$(answer_head)"
  expect_stderr "Poc.Iteraci =" "Max.Odchylka =" "quellor: Floating point division by zero"
}

case_typ_beyond_64_bits_faults_in_the_sheet() {
  # Rounding 10^30 to an integer is an invalid operation: the set-up ends while reading the sheet.
  solve "$(edited_sheet 's/^typ1 = .*/typ1 = 1e30/')"
  expect_status 3
  expect_stdout_empty
  expect_stderr "quellor: Invalid floating point operation"
}

case_both_conductivities_0_fault_in_the_first_run() {
  solve "$(edited_sheet 's/^\(sigma[12]\) = .*/\1 = 0/')" --runs 2 --count 30
  expect_status 3
  expect_stdout_empty
  expect_stderr "Poc.Iteraci =" "Max.Odchylka =" "quellor: Invalid floating point operation"
}

case_huge_conductivity_overflows_in_the_first_run() {
  # The first faulting step is the product of the cell above and its huge conductivity.
  printf '%s\n' "A = 4" "sigma1 = 1e4930" "y1 = 2" "typ1 = 1" "Fi1 = 1" >"$work/huge.sheet"
  solve "$work/huge.sheet" --runs 1 --count 10
  expect_status 3
  expect_stdout_empty
  expect_stderr "Poc.Iteraci =" "Max.Odchylka =" "quellor: Floating point overflow"
}

case_huge_conductivity_overflows_in_a_later_run() {
  # Runs 1 to 7 complete; the field reaches the interface with enough potential in run 8.
  printf '%s\n' "A = 4" "sigma1 = 1e4928" "sigma2 = 1e5" "x1 = 2" "y1 = 1.2" "typ1 = 1" \
    "alfa1 = 0" "Fi1 = 400" "x10 = 1" "y10 = 1" >"$work/later.sheet"
  solve "$work/later.sheet" --runs 10 --count 10
  expect_status 3
  expect_stdout_empty
  expect_stderr "Poc.Iteraci = 70" "Max.Odchylka = 14081805" "quellor: Floating point overflow"
}

case_probe_outside_the_tank_stops_the_answer() {
  # sheet line added | lines kept | error
  local rows=(
    "x10 = 9.0[m]|7|quellor: Probe point 10 lies outside the tank"    # cell 391, beyond 200
    "y19 = -1.0[m]|16|quellor: Probe point 19 lies outside the tank"  # cell -43
  )
  local row line lines error
  for row in "${rows[@]}"; do
    IFS='|' read -r line lines error <<<"$row"
    { cat "$default_sheet"; echo "$line"; } >"$work/probe.sheet"
    solve "$work/probe.sheet" --runs 0
    expect_status 3
    [ "$(wc -l <"$out")" -eq "$lines" ] || fail "$line: not $lines lines"
    answer_head | diff - <(head -n 7 "$out") >/dev/null || fail "$line: the head"
    expect_stderr "Poc.Iteraci =" "Max.Odchylka =" "$error"
  done
}

case_picture_is_a_205_by_205_rgb_png() {
  solve --runs 1 --count 10 --picture "$work/tank.png"
  expect_status 0
  [ "$(wc -l <"$out")" -eq 18 ] || fail "the answer is missing"
  # signature, IHDR, width 205, height 205, 8 bits, colour type 2 (RGB)
  local header
  header=$(od -An -tx1 -N26 "$work/tank.png" | tr -d ' \n')
  [ "$header" = "89504e470d0a1a0a0000000d49484452000000cd000000cd0802" ] ||
    fail "PNG header $header"
}

case_picture_name_says_png() {
  # The picture is always PNG: a bare name gets .png, any case of .png stays, another suffix is
  # a usage error before any work.
  # --picture NAME (in $work) | the file written ("-": none) | exit status
  local rows=(
    "tank|tank.png|0"
    "TANK.PNG|TANK.PNG|0"
    "tank.|tank.png|0"
    "tank.jpg|-|2"
    "tank.png.bak|-|2"
  )
  local row name written expected_status
  for row in "${rows[@]}"; do
    IFS='|' read -r name written expected_status <<<"$row"
    rm -rf "$work/out"
    mkdir "$work/out"
    solve --runs 1 --count 10 --picture "$work/out/$name"
    expect_status "$expected_status"
    if [ "$written" = - ]; then
      expect_usage_error "quellor: --picture: the picture is written as PNG: '$work/out/$name' ends in '.${name##*.}'; give a name that ends in '.png', or no suffix" \
        "Run 'quellor --solve --help' for the options."
      [ -z "$(ls -A "$work/out")" ] || fail "$name: $work/out holds: $(ls -A "$work/out")"
    else
      expect_only_files "$work/out" "$written"
      [ "$(head -c 4 "$work/out/$written" | od -An -tx1 | tr -d ' \n')" = "89504e47" ] ||
        fail "$name: $written is no PNG"
    fi
  done
}

case_grid_holds_the_electrode_potentials() {
  solve --runs 0 --grid "$work/grid.csv"
  expect_status 0
  expect_grid_shape "$work/grid.csv"
  # X Y microvolts: a vertex of each electrode of the default sheet, a wall, a free cell
  local rows=("43 46 8000000" "123 58 1000000" "58 171 10000000" "130 155 3000000"
    "0 100 0" "200 7 0" "100 100 0")
  local row X Y value
  for row in "${rows[@]}"; do
    read -r X Y value <<<"$row"
    [ "$(grid_cell "$work/grid.csv" "$X" "$Y")" = "$value" ] || fail "cell ($X, $Y) is not $value"
  done
}

case_existing_outputs_are_replaced_whole() {
  mkdir "$work/out"
  echo old >"$work/out/tank.png"
  echo old >"$work/out/grid.csv"
  solve --runs 1 --count 10 --picture "$work/out/tank.png" --grid "$work/out/grid.csv"
  expect_status 0
  expect_grid_shape "$work/out/grid.csv"
  [ "$(head -c 4 "$work/out/tank.png" | od -An -tx1 | tr -d ' \n')" = "89504e47" ] ||
    fail "the picture was not replaced"
  expect_only_files "$work/out" grid.csv tank.png
}

case_a_fault_leaves_existing_outputs_untouched() {
  mkdir "$work/out"
  echo old >"$work/out/tank.png"
  echo old >"$work/out/grid.csv"
  solve "$(edited_sheet 's/^\(sigma[12]\) = .*/\1 = 0/')" --runs 1 --count 10 \
    --picture "$work/out/tank.png" --grid "$work/out/grid.csv"
  expect_status 3
  [ "$(cat "$work/out/tank.png" "$work/out/grid.csv")" = "old
old" ] || fail "an existing output was changed"
  expect_only_files "$work/out" grid.csv tank.png
}

case_help_and_version_exit_0() {
  # Without --solve as well, and without a display: neither opens the window.
  local args
  for args in "--help" "-h" "--solve --help" "--solve -h"; do
    # shellcheck disable=SC2086
    DISPLAY= "$quellor" $args >"$out" 2>"$err"
    status=$?
    expect_status 0
    grep -q '^Usage: quellor  ' "$out" || fail "$args: no usage line"
    grep -q '^       quellor --solve \[OPTIONS\] \[SHEET\]' "$out" || fail "$args: no solver usage"
    awk 'length > 80 { exit 1 }' "$out" || fail "$args: a help line is longer than 80 columns"
    [ ! -s "$err" ] || fail "$args: help wrote to standard error"
  done
  for args in "--version" "--solve --version"; do
    # shellcheck disable=SC2086
    DISPLAY= "$quellor" $args >"$out" 2>"$err"
    status=$?
    expect_status 0
    [ "$(sed -n 1p "$out")" = "quellor 0.150" ] || fail "$args: the first line is not 'quellor 0.150'"
    grep -q '^Copyright (C) [0-9]\{4\} ' "$out" || fail "$args: no copyright line"
    grep -q '^License MIT' "$out" || fail "$args: no licence line"
  done
}

case_invocations_give_their_status_and_messages() {
  # Arguments (shell words, as in bash source) | exit status | standard error, lines split at "\n"
  # ("-" for empty) | standard output: "-" empty, "answer" the 18 lines, else its first line.
  local rows=(
    "--bogus|2|quellor: The following argument was not expected: --bogus\nRun 'quellor --help' for the options.|-"
    "tank.txt|2|quellor: unexpected argument 'tank.txt': the window takes no arguments (--solve solves a sheet)\nRun 'quellor --help' for the options.|-"
    "--runs 5|2|quellor: --runs is an option of --solve\nRun 'quellor --help' for the options.|-"
    "--no-progress|2|quellor: --no-progress is an option of --solve\nRun 'quellor --help' for the options.|-"
    "-platform xcb|2|quellor: The following argument was not expected: -platform\nRun 'quellor --help' for the options.|-"
    "--solve --bogus|2|quellor: The following argument was not expected: --bogus\nRun 'quellor --solve --help' for the options.|-"
    "--solve a.txt b.txt|2|quellor: The following argument was not expected: b.txt\nRun 'quellor --solve --help' for the options.|-"
    "\$'--x\\e[2J'|2|quellor: The following argument was not expected: --x\\\\x1b[2J\nRun 'quellor --help' for the options.|-"
    "--solve \$'no\\nsuch'|2|quellor: cannot read the sheet 'no\\\\nsuch': No such file or directory|-"
    "--solve --password-file \$'\\e]0;x\\a'|2|quellor: cannot read the password file '\\\\x1b]0;x\\\\x07': No such file or directory|-"
    "--solve --runs 0|0|Poc.Iteraci =\nMax.Odchylka =|answer"
    "--solve --runs 0 --no-progress|0|Poc.Iteraci =\nMax.Odchylka =|answer"
    "--solve --runs 0 --quiet|0|-|answer"
    "--solve --runs 1 --count 10 -q|0|-|answer"
    "--solve --version|0|-|quellor 0.150"
    "--version|0|-|quellor 0.150"
  )
  local row words expected_status expected_err expected_out args
  for row in "${rows[@]}"; do
    IFS='|' read -r words expected_status expected_err expected_out <<<"$row"
    eval "args=($words)"
    (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY "$quellor" "${args[@]}") \
      </dev/null >"$out" 2>"$err"
    status=$?
    [ "$status" -eq "$expected_status" ] || fail "$words: exit status $status, expected $expected_status"
    if [ "$expected_err" = - ]; then
      [ ! -s "$err" ] || fail "$words: standard error is not empty"
    else
      printf '%b\n' "$expected_err" | diff - "$err" >"$work/diff" ||
        fail "$words: standard error differs: $(cat "$work/diff")"
    fi
    case $expected_out in
      -) [ ! -s "$out" ] || fail "$words: standard output is not empty" ;;
      answer) [ "$(wc -l <"$out")" -eq 18 ] || fail "$words: not the 18 answer lines" ;;
      *) [ "$(head -n 1 "$out")" = "$expected_out" ] || fail "$words: standard output" ;;
    esac
  done
}

case_help_shows_the_man_pages_examples() {
  # The examples of --help and of the manual page say the same, word for word.
  local page=${QUELLOR_TEST_MAN_PAGE:-}
  [ -f "$page" ] || skip "no manual page given (QUELLOR_TEST_MAN_PAGE)"
  command -v man >/dev/null || skip "no 'man' to format the manual page"
  "$quellor" --help >"$out" 2>"$err"
  status=$?
  expect_status 0
  sed -n '/^Examples:$/,/^$/{/^Examples:$/d;p}' "$out" | tr -s ' \n' '  ' >"$work/help.examples"
  LC_ALL=C MANWIDTH=200 man -l "$page" 2>"$err" >"$work/page"
  sed -n '/^EXAMPLES$/,/^[^ ]/{/^[^ ]/d;p}' "$work/page" | tr -s ' \n' '  ' >"$work/man.examples"
  grep -q 'quellor --solve' "$work/help.examples" || fail "--help shows no example"
  diff <(fold -w 100 -s "$work/man.examples") <(fold -w 100 -s "$work/help.examples") >"$work/diff" ||
    fail "the examples of the manual page and of --help differ: $(cat "$work/diff")"
}

case_help_and_version_on_a_full_standard_output_exit_2() {
  [ -w /dev/full ] || skip "no /dev/full"
  local args
  for args in "--help" "--version" "--solve --help" "--solve --version"; do
    # shellcheck disable=SC2086
    "$quellor" $args >/dev/full 2>"$err"
    status=$?
    : >"$out"
    expect_usage_error "quellor: cannot write standard output: No space left on device"
  done
}

# on_terminal TERM ARGS...: runs quellor --solve ARGS on a terminal with TERM set to the given
# value ("-" unsets it); what the terminal showed goes to $work/terminal.
on_terminal() {
  local term=$1
  shift
  local command="'$quellor' --solve $* >/dev/null"
  if [ "$term" = - ]; then
    env -u TERM script -qec "$command" "$work/terminal" >/dev/null
  else
    TERM=$term script -qec "$command" "$work/terminal" >/dev/null
  fi
}

case_progress_bar_only_on_a_terminal() {
  command -v script >/dev/null || skip "no 'script' to give the program a terminal"
  on_terminal xterm --runs 2 --count 10
  grep -q 'run 2/2' "$work/terminal" || fail "no progress bar on a terminal: $(cat -v "$work/terminal")"
  grep -q 'Max.Odchylka = ' "$work/terminal" || fail "no labels on a terminal"
  solve --runs 2 --count 10
  grep -q 'run 1/2' "$err" && fail "a progress bar on a redirected standard error"
  return 0
}

case_progress_bar_without_escapes_where_term_is_dumb_or_unset() {
  command -v script >/dev/null || skip "no 'script' to give the program a terminal"
  local term
  for term in dumb -; do
    on_terminal "$term" --runs 2 --count 10
    grep -q 'run 2/2' "$work/terminal" || fail "TERM $term: no progress bar: $(cat -v "$work/terminal")"
    grep -q $'\e' "$work/terminal" && fail "TERM $term: an escape sequence: $(cat -v "$work/terminal")"
    grep -q 'Max.Odchylka = ' "$work/terminal" || fail "TERM $term: no labels"
  done
  return 0
}

case_no_progress_and_quiet_on_a_terminal() {
  command -v script >/dev/null || skip "no 'script' to give the program a terminal"
  on_terminal xterm --runs 2 --count 10 --no-progress
  grep -q 'run ' "$work/terminal" && fail "--no-progress drew a bar: $(cat -v "$work/terminal")"
  grep -q 'Max.Odchylka = ' "$work/terminal" || fail "--no-progress dropped the labels"
  on_terminal xterm --runs 2 --count 10 --quiet
  grep -Eq 'run |Poc[.]Iteraci|Max[.]Odchylka' "$work/terminal" &&
    fail "--quiet showed: $(cat -v "$work/terminal")"
  return 0
}

case_wayland_without_compositor_or_plugin_exits_2() {
  # WAYLAND_DISPLAY names no socket and there is no DISPLAY: one line, no abort.
  env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=quellor-none XDG_RUNTIME_DIR="$work" \
    "$quellor" </dev/null >"$out" 2>"$err"
  status=$?
  grep -q 'this build has no window' "$err" && skip "a build without the window"
  local start="quellor: cannot open the window: WAYLAND_DISPLAY is set, but"
  local tail=", and DISPLAY is not set for X11"
  if grep -q "Wayland platform plugin is not installed" "$err"; then
    expect_usage_error "$start Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)$tail"
  else
    expect_usage_error "$start there is no Wayland socket at '$work/quellor-none'$tail"
  fi
}

case_window_module_missing_exits_2() {
  # The program copied alone: the headless solver runs as ever, the window says what is missing.
  [ -e "$(dirname "$quellor")/quellor-window.so" ] || skip "a build without the window's module"
  mkdir -p "$work/bin"
  cp "$quellor" "$work/bin/quellor"
  "$work/bin/quellor" --solve </dev/null >"$out" 2>"$err"
  [ "$?" -eq 0 ] && [ "$(wc -l <"$out")" -eq 18 ] || fail "the solver alone: $(cat "$err")"
  DISPLAY=:none "$work/bin/quellor" </dev/null >"$out" 2>"$err"
  status=$?
  expect_status 2
  expect_stdout_empty
  local start="quellor: cannot open the window: its module is in neither '$work/bin/quellor-window.so' nor '$work/libexec"
  [ "$(wc -l <"$err")" -eq 1 ] && [[ "$(cat "$err")" == "$start"*"/quellor/quellor-window.so'" ]] ||
    fail "standard error: $(cat "$err")"
}

case_sheet_missing() {
  solve "$work/none.sheet"
  expect_usage_error "quellor: cannot read the sheet '$work/none.sheet': No such file or directory"
}

case_sheet_is_a_folder() {
  solve "$work"
  expect_usage_error "quellor: cannot read the sheet '$work': Is a directory"
}

case_sheet_read_error() {
  # Opens, then fails on the first read (address 0 is never mapped).
  solve /proc/self/mem
  expect_usage_error "quellor: cannot read the sheet '/proc/self/mem': Input/output error"
}

case_sheet_without_read_permission() {
  [ "$(id -u)" -ne 0 ] || skip "root reads every file"
  cp "$default_sheet" "$work/locked.sheet"
  chmod 000 "$work/locked.sheet"
  solve "$work/locked.sheet"
  expect_usage_error "quellor: cannot read the sheet '$work/locked.sheet': Permission denied"
}

case_password_file_missing() {
  solve --password-file "$work/none"
  expect_usage_error "quellor: cannot read the password file '$work/none': No such file or directory"
}

case_password_file_empty() {
  : >"$work/password"
  solve --password-file "$work/password"
  expect_usage_error "quellor: the password file '$work/password' is empty: its first line is the password"
}

case_password_file_first_line_empty() {
  printf '\nsecret\n' >"$work/password"
  solve --password-file "$work/password"
  expect_usage_error "quellor: the password file '$work/password' is empty: its first line is the password"
}

case_picture_folder_missing() {
  # Refused before the set-up: no labels, no answer.
  solve --picture "$work/none/tank.png"
  expect_usage_error "quellor: cannot write the picture '$work/none/tank.png': No such file or directory"
}

case_grid_path_is_a_folder() {
  solve --grid "$work"
  expect_usage_error "quellor: cannot write the grid '$work': Is a directory"
}

case_runs_negative() {
  solve --runs -1
  expect_usage_error "quellor: --runs: expects a whole number from 0 to 1000000, not '-1'" \
    "Run 'quellor --solve --help' for the options."
}

case_runs_not_a_number() {
  solve --runs many
  expect_usage_error "quellor: --runs: expects a whole number from 0 to 1000000, not 'many'" \
    "Run 'quellor --solve --help' for the options."
}

case_runs_huge() {
  solve --runs 99999999999
  expect_usage_error "quellor: --runs: expects a whole number from 0 to 1000000, not '99999999999'" \
    "Run 'quellor --solve --help' for the options."
}

case_unknown_option() {
  solve --bogus
  expect_usage_error "quellor: The following argument was not expected: --bogus" \
    "Run 'quellor --solve --help' for the options."
}

case_standard_output_full() {
  [ -w /dev/full ] || skip "no /dev/full"
  "$quellor" --solve --runs 0 >/dev/full 2>"$err"
  status=$?
  : >"$out"
  expect_usage_error "Poc.Iteraci =" "Max.Odchylka =" \
    "quellor: cannot write standard output: No space left on device"
}

case_sheet_of_100_mb_in_bounded_memory() {
  # 112 MB: the default sheet again and again, through a pipe, in 32 MiB of address space beyond
  # what the program needs to start.
  measure_baseline
  solve --runs 0 --grid "$work/default.csv"
  keep default
  for _ in $(seq 1000); do cat "$default_sheet"; done >"$work/block"
  mkfifo "$work/pipe"
  for _ in $(seq 130); do cat "$work/block"; done >"$work/pipe" &
  input=$work/pipe solve_within $((baseline + 32768)) - --runs 0 --grid "$work/big.csv"
  wait
  expect_same_as default
  cmp -s "$work/default.csv" "$work/big.csv" || fail "the grid differs from the default sheet's"
}

case_line_of_10_mb_in_bounded_memory() {
  # A 10 MB line of letters (a name that is no key), then the default sheet, in 16 MiB of address
  # space beyond the start: the line is read up to its first 64 KiB.
  measure_baseline
  solve --runs 0 --grid "$work/default.csv"
  keep default
  { head -c 10000000 /dev/zero | tr '\0' a; echo; cat "$default_sheet"; } >"$work/long.sheet"
  solve_within $((baseline + 16384)) "$work/long.sheet" --runs 0 --grid "$work/long.csv"
  expect_same_as default
  cmp -s "$work/default.csv" "$work/long.csv" || fail "the grid differs from the default sheet's"
}

case_line_is_read_up_to_its_first_65536_bytes() {
  # As in the window and the page: 70 000 blanks before a side make a line of blanks, which sets
  # nothing, and a digit after blanks counts only within the line's first 65 536 bytes.
  solve --runs 1 --count 10
  keep default
  { cat "$default_sheet"; printf '%70000sA = 3.3[m]\n' ''; } >"$work/blanks.sheet"
  solve "$work/blanks.sheet" --runs 1 --count 10
  expect_status 0
  expect_same_as default
  # "A = 4.6", blanks, "9": the 9 one byte beyond them leaves the default side of 4.6 m.
  sed "s/^A = .*/A = 4.6$(printf '%65529s')9/" "$default_sheet" >"$work/beyond.sheet"
  solve "$work/beyond.sheet" --runs 1 --count 10
  expect_same_as default
  # One blank fewer, and the 9 is read: a side of 4.69 m.
  sed 's/^A = .*/A = 4.69/' "$default_sheet" >"$work/side.sheet"
  solve "$work/side.sheet" --runs 1 --count 10
  expect_status 0
  keep side
  sed "s/^A = .*/A = 4.6$(printf '%65528s')9/" "$default_sheet" >"$work/within.sheet"
  solve "$work/within.sheet" --runs 1 --count 10
  expect_same_as side
  cmp -s "$work/default.stdout" "$work/side.stdout" && fail "the sides 4.6 and 4.69 give one answer"
}

case_binary_junk_before_the_sheet_is_ignored() {
  solve --runs 1 --count 10 --grid "$work/default.csv"
  keep default
  write_binary_junk "$work/junk.sheet"
  cat "$default_sheet" >>"$work/junk.sheet"
  solve "$work/junk.sheet" --runs 1 --count 10 --grid "$work/junk.csv"
  expect_same_as default
  cmp -s "$work/default.csv" "$work/junk.csv" || fail "the grid differs from the default sheet's"
}

case_binary_junk_alone_is_an_empty_sheet() {
  # Nothing in the junk names a parameter: like an empty sheet, the first run faults at the
  # interface row (no conductivity), and the last line says that the sheet set nothing.
  cp /dev/null "$work/junk.sheet"
  solve "$work/junk.sheet"
  keep empty
  expect_status 3
  expect_stderr "Poc.Iteraci =" "Max.Odchylka =" "quellor: Invalid floating point operation" \
    "quellor: the sheet '$work/junk.sheet' set no value"
  write_binary_junk "$work/junk.sheet"
  solve "$work/junk.sheet"
  expect_same_as empty
}

case_sheet_that_sets_nothing_says_so() {
  # The fault's text and status stay; one line after them says that the sheet set no value.
  # Where any line sets a value, nothing is added.
  local nothing="quellor: the sheet '$work/this.sheet' set no value"
  # sheet lines ("\n" between them) | options | standard error, lines split at "\n"
  local rows=(
    "|--runs 2 --count 30|Poc.Iteraci =\nMax.Odchylka =\nquellor: Invalid floating point operation\n$nothing"
    "noise\n\n  \n# a comment|--runs 2 --count 30|Poc.Iteraci =\nMax.Odchylka =\nquellor: Invalid floating point operation\n$nothing"
    "siqma1 = 2\nx20 = 1\nsigma3 = 1\nfi0 = 1\nalfa10 = 1|--runs 2 --count 30|Poc.Iteraci =\nMax.Odchylka =\nquellor: Invalid floating point operation\n$nothing"
    "typ1 = 1e12|--runs 2 --count 30|Poc.Iteraci =\nMax.Odchylka =\nquellor: Invalid floating point operation\n$nothing"
    "typ1 = 1e30|--runs 2 --count 30|quellor: Invalid floating point operation\n$nothing"
    "noise\n|--runs 0 --quiet|quellor: Invalid floating point operation\n$nothing"
    "noise\nsigma1 = 5|--runs 2 --count 30|Poc.Iteraci =\nMax.Odchylka =\nquellor: Invalid floating point operation"
  )
  local row lines words expected_err args
  for row in "${rows[@]}"; do
    IFS='|' read -r lines words expected_err <<<"$row"
    eval "args=($words)"
    printf '%b' "$lines" >"$work/this.sheet"
    solve "$work/this.sheet" "${args[@]}"
    [ "$status" -eq 3 ] || fail "'$lines' $words: exit status $status, expected 3"
    printf '%b\n' "$expected_err" | diff - "$err" >"$work/diff" ||
      fail "'$lines' $words: standard error differs: $(cat "$work/diff")"
  done
  input=/dev/null solve - --quiet
  expect_status 3
  expect_stderr "quellor: Invalid floating point operation" \
    "quellor: the sheet on standard input set no value"
}

declare -F "case_$case_name" >/dev/null || {
  echo "no case '$case_name'"
  exit 1
}
"case_$case_name"
echo "PASS ($case_name)"
