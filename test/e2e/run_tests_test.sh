#!/bin/sh
# tools/run-tests against small ctest projects whose results are known: the
# line of each group, the reasons for skips, the closing totals and the exit
# status, once with every group run and once with two left out.
#   run_tests_test.sh SOURCE_DIR
set -eu
top=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/cascadix-run-tests.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The host's tests: one of each result, and one test of each other group.
mkdir host windows
cat >host/CMakeLists.txt <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(host NONE)
enable_testing()
add_test(NAME Suite.Passes COMMAND true)
add_test(NAME Suite.Fails COMMAND false)
add_test(NAME Suite.Skips COMMAND sh -c "echo 'skipped: no tool here'; exit 77")
add_test(NAME real_terminals COMMAND sh -c "echo 'skipped: no X server'; exit 77")
set_tests_properties(Suite.Skips real_terminals PROPERTIES SKIP_RETURN_CODE 77)
# As GoogleTest says it, and as gtest_discover_tests has ctest see it.
add_test(NAME Suite.SkipsToo
  COMMAND sh -c "printf 'x_test.cpp:31: Skipped\\ntmux is not installed\\n[  SKIPPED ] one\\n'")
set_tests_properties(Suite.SkipsToo PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME debian_package COMMAND true)
add_test(NAME WindowsProgram.Runs COMMAND true)
EOF
# The Windows build's own tests.
cat >windows/CMakeLists.txt <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(windows NONE)
enable_testing()
add_test(NAME wine_start COMMAND true)
add_test(NAME console_tests COMMAND true)
# A test program of many cases, one of which failed, as GoogleTest says it.
add_test(NAME window_tests
  COMMAND sh -c "printf '[  FAILED  ] OnConsole.Resizes (30 ms)\\n[  FAILED  ] 1 test, listed below:\\n[  FAILED  ] OnConsole.Resizes\\n'; exit 1")
EOF
cmake -S host -B host-build >/dev/null
cmake -S windows -B windows-build >/dev/null
# make: the Windows build succeeds; the page's tests close as node's runner
# does, once for each browser: one failed in the first, two skipped in the
# second.
cat >./make <<'EOF'
#!/bin/sh
case "$1" in
  windows) exit 0 ;;
  web-test)
    printf 'ℹ tests 4\nℹ pass 3\nℹ fail 1\nℹ cancelled 0\nℹ skipped 0\n'
    printf 'ℹ tests 4\nℹ pass 2\nℹ fail 0\nℹ cancelled 0\nℹ skipped 2\n'
    exit 1 ;;
esac
exit 2
EOF
chmod +x make

failures=0
check() {
  label=$1 expected_status=$2 expected=$3
  shift 3
  status=0
  MAKE=$work/make "$top/tools/run-tests" "$@" >out 2>&1 || status=$?
  # The group lines and what follows them.
  sed -n '/^tests: native/,$p' out >summary
  if [ "$status" -ne "$expected_status" ] || [ "$(cat summary)" != "$expected" ]; then
    echo "FAILED: $label: status $status (expected $expected_status), lines:"
    cat summary
    echo "expected:"
    echo "$expected"
    failures=$((failures + 1))
  fi
}

check "every group" 1 "tests: native          1 passed, 1 failed, 2 skipped
                       failed Suite.Fails
                       skipped Suite.Skips: no tool here
                       skipped Suite.SkipsToo: tmux is not installed
tests: Windows         3 passed, 1 failed, 0 skipped
                       failed window_tests
                         case OnConsole.Resizes
tests: page            5 passed, 1 failed, 2 skipped
tests: real terminals  0 passed, 0 failed, 1 skipped
                       skipped real_terminals: no X server
tests: package         1 passed, 0 failed, 0 skipped
summary: 10 passed, 3 failed, 5 skipped" host-build windows-build yes

check "two groups left out" 1 "tests: native          1 passed, 1 failed, 2 skipped
                       failed Suite.Fails
                       skipped Suite.Skips: no tool here
                       skipped Suite.SkipsToo: tmux is not installed
tests: Windows         skipped: not here
tests: page            skipped: not today
tests: real terminals  0 passed, 0 failed, 1 skipped
                       skipped real_terminals: no X server
tests: package         1 passed, 0 failed, 0 skipped
summary: 2 passed, 1 failed, 3 skipped" host-build "skip:not here" "skip:not today"

# Nothing failed: status 0.  A page run that stops before any test closes
# counts as one failure.
sed -i 's/COMMAND false/COMMAND true/' host/CMakeLists.txt
cmake -S host -B host-build >/dev/null
check "all passed" 0 "tests: native          2 passed, 0 failed, 2 skipped
                       skipped Suite.Skips: no tool here
                       skipped Suite.SkipsToo: tmux is not installed
tests: Windows         skipped: no
tests: page            skipped: no
tests: real terminals  0 passed, 0 failed, 1 skipped
                       skipped real_terminals: no X server
tests: package         1 passed, 0 failed, 0 skipped
summary: 3 passed, 0 failed, 3 skipped" host-build "skip:no" "skip:no"
sed -i '/^  web-test)/,/exit 1 ;;/c\  web-test) echo "the build failed"; exit 2 ;;' make
check "the page's build failed" 1 "tests: native          2 passed, 0 failed, 2 skipped
                       skipped Suite.Skips: no tool here
                       skipped Suite.SkipsToo: tmux is not installed
tests: Windows         skipped: no
tests: page            0 passed, 1 failed, 0 skipped
                       no test failed: the page's build or its run stopped; host-build/test-logs/page.log
tests: real terminals  0 passed, 0 failed, 1 skipped
                       skipped real_terminals: no X server
tests: package         1 passed, 0 failed, 0 skipped
summary: 3 passed, 1 failed, 3 skipped" host-build "skip:no" yes

# The real terminals failed: the checks that failed are named, as the script
# prints them, under the test.
sed -i 's/^add_test(NAME real_terminals .*/add_test(NAME real_terminals COMMAND sh -c "printf '"'"'xterm: done\\\\nFAIL (st): step 62\\\\nFAIL (st): the wrap, at step 1\\\\n'"'"'; exit 1")/' host/CMakeLists.txt
cmake -S host -B host-build >/dev/null
check "a real terminal failed" 1 "tests: native          2 passed, 0 failed, 2 skipped
                       skipped Suite.Skips: no tool here
                       skipped Suite.SkipsToo: tmux is not installed
tests: Windows         skipped: no
tests: page            skipped: no
tests: real terminals  0 passed, 1 failed, 0 skipped
                       failed real_terminals
                         FAIL (st): step 62
                         FAIL (st): the wrap, at step 1
tests: package         1 passed, 0 failed, 0 skipped
summary: 3 passed, 1 failed, 2 skipped" host-build "skip:no" "skip:no"

[ "$failures" -eq 0 ]
