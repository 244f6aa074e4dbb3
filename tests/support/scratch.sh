# Sourced by the shell tests: a scratch folder removed at the end ($work), fail MESSAGE,
# and the sanitizer build's leak check left to the unit tests (the programs run here end
# through exit paths that tests of their own look at).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
