# Counts the cases of a shell check: `ok`, `bad WHY` (printed), and
# `tally NAME` at the end, which prints "NAME: N passed, N failed" and
# answers whether all passed. Sourced by the checks.
passed=0
failed=0
ok() { passed=$((passed + 1)); }
bad() {
  echo "FAILED: $*"
  failed=$((failed + 1))
}
tally() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
