# Sourced by the check scripts: what a stage does when it cannot run. Under CI (the CI variable
# set, as .ci/run sets it) a stage that cannot run fails the run, with its reason, so the test
# command never passes with a stage left out; elsewhere the stage is skipped, said loudly.
skip_stage() { # stage reason
  if [ -n "${CI:-}" ]; then
    echo "$1: FAILED: $2; under CI every stage runs (tools/install-deps.sh installs what it needs)" >&2
    exit 1
  fi
  printf '\n*** %s SKIPPED: %s (tools/install-deps.sh installs what it needs) ***\n\n' "$1" "$2" >&2
  exit 0
}

# Every command named is on PATH, or the stage cannot run.
need_commands() { # stage command...
  local stage=$1 missing=()
  shift
  for command in "$@"; do
    command -v "$command" > /dev/null || missing+=("$command")
  done
  [ ${#missing[@]} -eq 0 ] || skip_stage "$stage" "${missing[*]} not found"
}
