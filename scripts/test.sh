#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with CTest:
# first a normal build (with the Python module's pytest suite), then a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the component's thread test under
# ThreadSanitizer, then a short smoke run of each fuzz target.
# Set KESTRIX_SKIP_SANITIZE=1 or KESTRIX_SKIP_FUZZ=1 to leave a stage out; the
# last line then names what was left out. A test program or fuzz target that
# the build should have made and did not fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# The tests leave nothing in the checkout: no Python bytecode beside the
# Python tests and walks.
export PYTHONDONTWRITEBYTECODE=1
# Sanitizer reports name the functions of their stacks through LLVM's
# symbolizer (package llvm-14), which is not on the PATH under its plain name.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

# Every test program and fuzz target there is; one the build leaves out (a
# renamed target, a folder no longer added) would otherwise just not run.
test_programs=(test_common test_hygrovex test_hygrovex_threads test_hygrovex_window
               test_engine test_calculator test_calculator_window test_chart_geometry
               test_chart_painter test_chart_window test_report_text test_report_wiring
               test_report_commands test_report_no_application test_analysis
               test_compare_sweep test_ui test_window_position test_cli_contract)
fuzz_targets=(fuzz_calculator fuzz_catalogue fuzz_fields fuzz_period_csv fuzz_price_list fuzz_project_file
              fuzz_weather fuzz_text_edge
              fuzz_psych)

# Fails unless folder holds each of the named programs and no other program
# whose name starts with the prefix.
expect_programs() {
  local folder=$1 prefix=$2 name found
  shift 2
  for name in "$@"; do
    if [ ! -x "$folder/$name" ]; then
      echo "missing $name in $folder" >&2
      exit 1
    fi
  done
  for found in "$folder/$prefix"*; do
    [ -e "$found" ] || continue
    name=$(basename "$found")
    case " $* " in
      *" $name "*) ;;
      *) echo "$name in $folder is not in scripts/test.sh's list" >&2; exit 1 ;;
    esac
  done
}

# The tests clean up after themselves and leave the user's settings alone.
# They run with a temporary folder of their own (TMPDIR for the programs and
# Qt, TEST_TMPDIR for GoogleTest), which must hold nothing at the end, and the
# user's Kestrix and Qt settings files must be as they were before the run.
test_tmp=$(mktemp -d "${TMPDIR:-/tmp}/kestrix-test-run.XXXXXX")
# Open to every user, as /tmp is: some cases run as "nobody".
chmod 1777 "$test_tmp"
# A session without a runtime folder (ssh, a container) gets one for the
# run, or Qt would make runtime-USER in the temporary folder.
runtime_dir=
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/kestrix-test-runtime.XXXXXX")
  export XDG_RUNTIME_DIR="$runtime_dir"
fi
trap 'rm -rf "$test_tmp" ${runtime_dir:+"$runtime_dir"}' EXIT
config_home=${XDG_CONFIG_HOME:-$HOME/.config}
user_settings() {
  find "$config_home" -maxdepth 2 \( -path "$config_home/Kestrix*" -o -name QtProject.conf \) \
       -printf '%p %s %T@\n' 2>/dev/null | sort
}
settings_before=$(user_settings)
# Runs its arguments with the tests' temporary folder.
in_test_tmp() {
  TMPDIR="$test_tmp" TEST_TMPDIR="$test_tmp" "$@"
}
# Fails when the tests left something in their temporary folder (pytest keeps
# its last runs' folders under pytest-of-USER by design; they go with the
# folder) or changed the user's settings.
check_left_behind() {
  local left
  left=$(find "$test_tmp" -mindepth 1 -maxdepth 1 ! -name 'pytest-of-*' -printf '%f\n' | sort)
  if [ -n "$left" ]; then
    echo "the tests left these in the temporary folder:" >&2
    echo "$left" >&2
    exit 1
  fi
  if [ "$(user_settings)" != "$settings_before" ]; then
    echo "the tests changed the user's settings under $config_home:" >&2
    diff <(echo "$settings_before") <(user_settings) >&2 || true
    exit 1
  fi
}

# A warning fails the build, so the build stays free of them.
cmake -S "$here" -B "$here/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$here/build-test" --parallel "$jobs"
expect_programs "$here/build-test/bin" test_ "${test_programs[@]}"
# The Python module's pytest suite is one of CTest's tests (python_kestrix);
# a build that left the module out would leave it out silently.
if ! compgen -G "$here/build-test/python/kestrix/_kestrix*.so" >/dev/null; then
  echo "missing the Python module in $here/build-test/python/kestrix" >&2
  exit 1
fi
in_test_tmp ctest --test-dir "$here/build-test" --output-on-failure --no-tests=error --parallel "$jobs"
check_left_behind

if [ "${KESTRIX_SKIP_SANITIZE:-0}" != 1 ]; then
  # Without the Python module: a sanitized shared object cannot be loaded
  # into Debian's plain python3, so its tests run in the normal stage only.
  cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DKESTRIX_SANITIZE=ON -DKESTRIX_BUILD_BENCH=OFF -DKESTRIX_BUILD_PYTHON=OFF \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build "$here/build-asan" --parallel "$jobs"
  expect_programs "$here/build-asan/bin" test_ "${test_programs[@]}"
  # Leaks are reported; the suppressions name only the toolkit's own.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS="suppressions=$here/tests/lsan-suppressions.txt:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    in_test_tmp ctest --test-dir "$here/build-asan" --output-on-failure --no-tests=error --parallel "$jobs"
  check_left_behind
fi

if [ "${KESTRIX_SKIP_SANITIZE:-0}" != 1 ]; then
  # Hygrovex from several threads under ThreadSanitizer: only the component's
  # core and its thread test are built.
  cmake -S "$here" -B "$here/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
        -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
        -DKESTRIX_BUILD_GUI=OFF -DKESTRIX_BUILD_BENCH=OFF
  cmake --build "$here/build-tsan" --parallel "$jobs" --target test_hygrovex_threads
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$here/build-tsan/bin/test_hygrovex_threads"
fi

if [ "${KESTRIX_SKIP_FUZZ:-0}" != 1 ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKESTRIX_BUILD_FUZZ=ON -DKESTRIX_SANITIZE=ON -DKESTRIX_BUILD_GUI=OFF -DKESTRIX_BUILD_TESTS=OFF -DKESTRIX_BUILD_BENCH=OFF
  cmake --build "$here/build-fuzz" --parallel "$jobs"
  expect_programs "$here/build-fuzz/bin" fuzz_ "${fuzz_targets[@]}"
  # Each smoke run starts from the stored corpus and writes what it finds (and
  # any crashing input) under the build folder, cleared first, so nothing
  # grows from run to run.
  smoke="$here/build-fuzz/smoke"
  rm -rf "$smoke"
  for name in "${fuzz_targets[@]}"; do
    corpus="$here/fuzz/corpus/$name"
    mkdir -p "$smoke/$name"
    echo "smoke fuzzing $name"
    args=("-max_total_time=5" "-artifact_prefix=$smoke/$name-" "$smoke/$name")
    [ -d "$corpus" ] && args+=("$corpus")
    in_test_tmp "$here/build-fuzz/bin/$name" "${args[@]}"
  done
  check_left_behind
fi

skipped=()
# The accessibility walks (CTest's kestrix_accessibility_walk_* and
# kestrix_keyboard_walk) need a session bus, the AT-SPI bus launcher and its
# Python client, the keyboard walk also xdotool and openbox; without them they
# are skipped, and the summary says so.
if ! command -v dbus-run-session >/dev/null 2>&1 || [ ! -x /usr/libexec/at-spi-bus-launcher ] ||
   ! /usr/bin/python3 -c "import pyatspi" >/dev/null 2>&1; then
  skipped+=("accessibility walk skipped (no AT-SPI bus can start here)")
elif ! command -v xdotool >/dev/null 2>&1 || ! command -v openbox >/dev/null 2>&1; then
  skipped+=("keyboard walk skipped (xdotool or openbox is missing)")
fi
[ "${KESTRIX_SKIP_SANITIZE:-0}" != 1 ] || skipped+=("sanitizer stage skipped (KESTRIX_SKIP_SANITIZE=1)")
[ "${KESTRIX_SKIP_FUZZ:-0}" != 1 ] || skipped+=("fuzz stage skipped (KESTRIX_SKIP_FUZZ=1)")
if [ ${#skipped[@]} -eq 0 ]; then
  echo "All tests passed."
else
  summary="All tests passed"
  for stage in "${skipped[@]}"; do
    summary+="; $stage"
  done
  echo "$summary."
fi
