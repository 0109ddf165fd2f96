#!/usr/bin/env bash
# The Node build of the headless solver against the native one:
#   compare_node.sh QUELLOR QUELLOR_SOLVE_JS DEFAULT_SHEET SHEETS_DIR CORPUS_DIR [JOBS]
#
# Every case runs both programs on the same inputs and compares standard output, standard error
# (the labels, a fault's text), the exit status, the grid CSV and the picture PNG byte for byte.
# The cases: the default sheet and every *.sheet in SHEETS_DIR (the default job), every file of
# the sheet and job fuzz corpora (one run of 10, as the job target does) and the generated sheets
# below, faults included; then the invocations below, which vary what the process is given (the
# file mode mask, the locale variables, standard input, the output names) and compare the modes
# of the files written too.
#
# Status 0: every case agrees. 1: a case differs (each difference is printed).
set -uo pipefail

native=$1
node_solver=$2
default_sheet=$3
sheets=$4
corpus=$5
jobs=${6:-4}

export LC_ALL=C
unset LANG LC_NUMERIC LANGUAGE

work=$(mktemp -d /tmp/quellor-web-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cases" "$work/sheets"

# name, sed script over the default sheet, runs, count: the generated sheets.
generated=(
  "default_10_runs||10|300"
  "tank_side_0|s/^A = .*/A = 0[m]/|10|300"
  "tank_side_tiny|s/^A = .*/A = 1.0E-0003[m]/|10|300"
  "both_conductivities_0|s/^sigma1 = .*/sigma1 = 0[S\/m]/;s/^sigma2 = .*/sigma2 = 0[S\/m]/|3|30"
  "one_conductivity_0|s/^sigma1 = .*/sigma1 = 0[S\/m]/|10|300"
  "conductivity_huge|s/^sigma2 = .*/sigma2 = 1.0E+4000[S\/m]/|3|30"
  "probe_outside|s/^x12 = .*/x12 = 9.000E+0000[m]/|3|30"
  "probe_negative|s/^y17 = .*/y17 = -1.0E-0001[m]/|3|30"
  "typ_beyond_64_bits|s/^typ1 = .*/typ1 = 1.0E+0030/|3|30"
  "typ_unknown|s/^typ2 = .*/typ2 = 7--/|10|300"
  "coordinate_overflow|s/^x1 = .*/x1 = 1.0E+4000[m]/|3|30"
  "angle_infinite|s/^alfa3 = .*/alfa3 = 1.0E+5000[rad]/|3|30"
  "angles_odd|s/^alfa1 = .*/alfa1 = 7.853E-0001[rad]/;s/^alfa4 = .*/alfa4 = 2.0E+0000[rad]/|10|300"
  "potentials_negative|s/^Fi2 = .*/Fi2 = -5.00E+0000[V]/;s/^Fi4 = .*/Fi4 = -1.0E+0001[V]/|10|300"
  "potential_huge|s/^Fi1 = .*/Fi1 = 1.0E+0030[V]/|3|30"
  # Electrodes near ±2^31 µV: the four-term sums beside them wrap at 32 bits, in both signs.
  "potentials_wrapping|s/^Fi1 = .*/Fi1 = 2.1E+0003[V]/;s/^Fi2 = .*/Fi2 = -2.1E+0003[V]/;s/^Fi3 = .*/Fi3 = 2.147E+0003[V]/;s/^Fi4 = .*/Fi4 = -2.147E+0003[V]/|10|300"
  "electrodes_overlap|s/^x2 = .*/x2 = 1.00E+0000[m]/;s/^y2 = .*/y2 = 8.50E-0001[m]/|10|300"
  "count_negative||3|-5"
  "count_hexadecimal||3|\$1F"
  "count_text||3|abc"
  "count_not_a_multiple_of_10||5|37"
  # Lines beyond the sheet reader's 65 536 bytes, of which only those count: a line of blanks
  # then a side after the default sheet; a side whose last digit lies one byte beyond them.
  "side_after_70000_blanks|\$s/\$/\n$(printf '%70000s')A = 3.3[m]/|10|300"
  "side_digit_beyond_the_line_limit|s/^A = .*/A = 4.6$(printf '%65529s')9/|10|300"
)

# The environment of the process, alike for both programs: name | umask | environment (VAR=VALUE
# words; the three locale variables are unset first) | standard input ("-": /dev/null, "pipe" or
# "file": the default sheet) | files the outputs replace ("-": none; else their mode) |
# arguments. Both outputs' modes are compared as well as their bytes.
invocations=(
  "umask_022|022||-|-|--runs 1 --count 10"
  "umask_077|077||-|-|--runs 1 --count 10"
  "umask_002|002||-|-|--runs 1 --count 10"
  "umask_0|000||-|-|--runs 1 --count 10"
  "replaced_files_keep_their_mode|077||-|640|--runs 1 --count 10"
  "locale_czech_lc_all|022|LC_ALL=cs_CZ.UTF-8|-|-|--runs 2 --count 30"
  "locale_czech_lang|022|LANG=cs_CZ.UTF-8|-|-|--runs 2 --count 30"
  "locale_czech_lc_numeric_before_lang|022|LC_NUMERIC=cs_CZ.UTF-8 LANG=C|-|-|--runs 2 --count 30"
  "locale_c_lc_all_before_czech|022|LC_ALL=C LC_NUMERIC=cs_CZ.UTF-8 LANG=cs_CZ.UTF-8|-|-|--runs 2 --count 30"
  "locale_empty_lc_all_skipped|022|LC_ALL= LC_NUMERIC=de_DE.UTF-8|-|-|--runs 2 --count 30"
  "locale_german_euro|022|LANG=de_DE.ISO-8859-15@euro|-|-|--runs 2 --count 30"
  "locale_swiss_german|022|LANG=de_CH.UTF-8|-|-|--runs 2 --count 30"
  "locale_pashto|022|LC_ALL=ps_AF.UTF-8|-|-|--runs 2 --count 30"
  "locale_english|022|LC_ALL=en_US.UTF-8|-|-|--runs 2 --count 30"
  "locale_c_utf8|022|LC_ALL=C.UTF-8|-|-|--runs 2 --count 30"
  "locale_unknown|022|LC_ALL=xx_YY.UTF-8|-|-|--runs 2 --count 30"
  "locale_none|022||-|-|--runs 2 --count 30"
  "unread_pipe|022||pipe|-|--runs 2 --count 30"
  "unread_file|022||file|-|--runs 2 --count 30 --quiet"
  "sheet_from_pipe|022||pipe|-|- --runs 2 --count 30"
  "empty_sheet_from_standard_input|022||-|-|- --runs 2 --count 30"
  "picture_name_completed|022||-|-|--runs 1 --count 10 --picture @/bare"
  "picture_name_refused|022||-|-|--runs 1 --count 10 --picture @/tank.jpg"
)

# run_invocation NAME UMASK ENVIRONMENT INPUT REPLACED ARGUMENTS: both programs in the given
# environment, their outputs (written in cases/NAME/SIDE/, "@" in the arguments) side by side.
run_invocation() {
  local name=$1 mask=$2 environment=$3 input=$4 replaced=$5 words=$6 dir="$work/cases/$1" side
  local program args stdin=/dev/null
  case $input in
    pipe | file) stdin=$default_sheet ;;
  esac
  for side in native node; do
    mkdir -p "$dir/$side"
    if [ "$side" = native ]; then program=("$native"); else program=(node "$node_solver"); fi
    if [ "$replaced" != - ]; then
      echo old >"$dir/$side/picture.png"
      echo old >"$dir/$side/grid.csv"
      chmod "$replaced" "$dir/$side/picture.png" "$dir/$side/grid.csv"
    fi
    # shellcheck disable=SC2206
    args=(${words//@/$dir/$side} --grid "$dir/$side/grid.csv")
    [[ " $words " == *" --picture "* ]] || args+=(--picture "$dir/$side/picture.png")
    # shellcheck disable=SC2086
    (
      umask "$mask"
      if [ "$input" = pipe ]; then
        # shellcheck disable=SC2002  # a pipe is the point
        cat "$stdin" | env -u LC_ALL -u LC_NUMERIC -u LANG $environment "${program[@]}" --solve \
          "${args[@]}"
      else
        env -u LC_ALL -u LC_NUMERIC -u LANG $environment "${program[@]}" --solve "${args[@]}" \
          <"$stdin"
      fi
    ) >"$dir/$side/stdout" 2>"$dir/$side/stderr"
    echo $? >"$dir/$side/status"
    sed -i "s|$dir/$side|@|g" "$dir/$side/stderr"
    (cd "$dir/$side" && find . -type f ! -name stdout ! -name stderr ! -name status ! -name modes \
      -printf '%m %p\n' | sort) >"$dir/$side/modes"
  done
  compare_sides "$name" "$dir"
}

# compare_sides NAME DIR: the result of a case whose two sides are in DIR/native and DIR/node.
compare_sides() {
  local name=$1 dir=$2 what differs=()
  for what in status stdout stderr modes grid.csv picture.png bare.png; do
    if [ -e "$dir/native/$what" ] || [ -e "$dir/node/$what" ]; then
      cmp -s "$dir/native/$what" "$dir/node/$what" || differs+=("$what")
    fi
  done
  if [ "${#differs[@]}" -eq 0 ]; then
    echo "same" >"$dir/result"
  else
    {
      echo "DIFFERS ($name): ${differs[*]}"
      diff <(cat "$dir/native/status" "$dir/native/stdout" "$dir/native/stderr" "$dir/native/modes" 2>/dev/null) \
        <(cat "$dir/node/status" "$dir/node/stdout" "$dir/node/stderr" "$dir/node/modes" 2>/dev/null) | head -12
    } >"$dir/result"
  fi
}
export -f run_invocation compare_sides

# run_case NAME SHEET RUNS COUNT: both programs, their outputs side by side in cases/NAME/.
run_case() {
  local name=$1 sheet=$2 runs=$3 count=$4 dir="$work/cases/$1" side program
  for side in native node; do
    mkdir -p "$dir/$side"
    if [ "$side" = native ]; then program=("$native"); else program=(node "$node_solver"); fi
    "${program[@]}" --solve "$sheet" --runs "$runs" --count="$count" --user "student 1" \
      --picture "$dir/$side/picture.png" --grid "$dir/$side/grid.csv" \
      </dev/null >"$dir/$side/stdout" 2>"$dir/$side/stderr"
    echo $? >"$dir/$side/status"
  done
  compare_sides "$name" "$dir"
}
export -f run_case
export native node_solver work default_sheet

# The list of cases, one a line: name, sheet, runs, count (tab-separated).
list=$work/cases.tsv
for sheet in "$default_sheet" "$sheets"/*.sheet; do
  [ -f "$sheet" ] || continue
  printf 'sheet_%s\t%s\t100\t300\n' "$(basename "$sheet" .sheet)" "$sheet"
done >"$list"
for target in sheet job; do
  for input in "$corpus/$target"/*; do
    printf 'corpus_%s_%s\t%s\t1\t10\n' "$target" "$(basename "$input")" "$input"
  done
done >>"$list"
for entry in "${generated[@]}"; do
  IFS='|' read -r name script runs count <<<"$entry"
  sed "$script" "$default_sheet" >"$work/sheets/$name.sheet"
  printf 'generated_%s\t%s\t%s\t%s\n' "$name" "$work/sheets/$name.sheet" "$runs" "$count"
done >>"$list"

tr '\t\n' '\0\0' <"$list" | xargs -0 -n 4 -P "$jobs" bash -c 'run_case "$@"' _

for entry in "${invocations[@]}"; do
  IFS='|' read -r name mask environment input replaced words <<<"$entry"
  printf 'invocation_%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$mask" "$environment" "$input" \
    "$replaced" "$words"
done >"$work/invocations.tsv"
tr '\t\n' '\0\0' <"$work/invocations.tsv" | xargs -0 -n 6 -P "$jobs" bash -c 'run_invocation "$@"' _
cut -f 1 "$work/invocations.tsv" | sed 's/$/\t-\t-\t-/' >>"$list"

total=$(wc -l <"$list")
differing=0
faults=0
while IFS=$'\t' read -r name _ _ _; do
  result=$(cat "$work/cases/$name/result" 2>/dev/null || echo "DIFFERS ($name): no result")
  if [ "$result" != same ]; then
    differing=$((differing + 1))
    echo "$result"
  fi
  [ "$(cat "$work/cases/$name/native/status" 2>/dev/null)" = 3 ] && faults=$((faults + 1))
done <"$list"

echo "Node build against the native one: $total cases ($faults of them faults), $((total - differing)) identical, $differing differ"
[ "$differing" -eq 0 ]
