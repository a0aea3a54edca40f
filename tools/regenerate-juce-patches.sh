#!/usr/bin/env bash
# The JUCE wrapper patches (cmake/juce-wrapper-patches/) as a git history, and back. The history is
# the files of cmake/juce-wrapper-patches/files.txt as the configure copies them (JUCE's CR LF made
# LF), one commit of the originals, then one commit per patch with the patch's header as its message
# and a last line "Patch: <name>". Editing, reordering, merging or rebasing the patches is then git's
# work, and --write makes the series again from the history; a round trip changes nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
patches="$root/cmake/juce-wrapper-patches"
modules=/usr/share/juce/modules

usage() {
  cat <<EOF
usage: ${0##*/} --export REPO [--modules DIR]
       ${0##*/} --write REPO [PATCH_DIR]
       ${0##*/} --new-base REPO DIR [TABLE]
       ${0##*/} --check [--modules DIR]

  --export REPO     make REPO (a new folder): the originals from DIR (default $modules), checked
                    against files.txt, committed and tagged juce-base, then one commit per patch on
                    the branch "patches", applied as the configure applies it (patch --fuzz=0)
  --write REPO      write the series from REPO's checked-out branch into PATCH_DIR (default
                    cmake/juce-wrapper-patches): every commit after the newest one without a
                    "Patch:" line is a patch, numbered in order; files.txt is that base commit's
  --new-base REPO DIR [TABLE]
                    commit the same files of another JUCE (modules folder DIR), with files.txt
                    holding their hashes, as a child of juce-base tagged juce-base-new; TABLE, a
                    files.txt naming them where that JUCE has moved them, gives the paths instead
  --check           export and write back into a temporary folder and compare with the series

A JUCE upgrade: --export /tmp/p; --new-base /tmp/p NEW_MODULES [TABLE]; in /tmp/p
"git rebase --onto juce-base-new juce-base patches", mending each patch that no longer applies
(a patch the new JUCE already has is dropped; rebase -i to merge or drop others); --write /tmp/p;
then set OSK_JUCE_PATCHED_VERSION in cmake/JuceWrapperPatches.cmake and configure.
EOF
  exit 2
}

die() { echo "${0##*/}: $*" >&2; exit 1; }

temporaries=()
trap 'rm -rf "${temporaries[@]}"' EXIT
# Sets the named variable to a new temporary folder, removed on exit.
temporary_folder() { local -n folder="$1"; folder="$(mktemp -d)"; temporaries+=("$folder"); }

# Git as the series needs it, whatever the user's configuration: no line-end conversion, no
# attributes, git's own diff settings.
g() {
  git -C "$repo" -c core.autocrlf=false -c core.safecrlf=false -c core.attributesFile=/dev/null \
    -c diff.suppressBlankEmpty=false -c diff.noprefix=false -c diff.mnemonicPrefix=false "$@"
}

commit() {
  GIT_AUTHOR_NAME=juce-patches GIT_AUTHOR_EMAIL=juce-patches@localhost \
  GIT_COMMITTER_NAME=juce-patches GIT_COMMITTER_EMAIL=juce-patches@localhost \
    g commit -q --no-verify --cleanup=verbatim "$@"
}

# The table's paths, one a line.
table_paths() { grep -v -e '^#' -e '^$' "$1" | sed 's/^[0-9a-f]*  //'; }

# The files of the table from a modules folder into the history, CR LF made LF as the configure does.
copy_originals() {
  local from="$1" table="$2" file
  while IFS= read -r file; do
    [[ -f "$from/$file" ]] || die "$from/$file is missing"
    mkdir -p "$repo/$(dirname "$file")"
    perl -pe 's/\r\n/\n/g' "$from/$file" > "$repo/$file"
  done < <(table_paths "$table")
}

juce_version() {
  local header="$1/juce_core/system/juce_StandardHeader.h"
  [[ -f "$header" ]] || { echo "JUCE"; return; }
  printf 'JUCE %s.%s.%s' \
    "$(sed -n 's/^ *#define JUCE_MAJOR_VERSION *\([0-9]*\).*/\1/p' "$header")" \
    "$(sed -n 's/^ *#define JUCE_MINOR_VERSION *\([0-9]*\).*/\1/p' "$header")" \
    "$(sed -n 's/^ *#define JUCE_BUILDNUMBER *\([0-9]*\).*/\1/p' "$header")"
}

export_series() {
  repo="$1"
  [[ ! -e "$repo" ]] || die "$repo exists already"
  (cd "$modules" && grep -v -e '^#' -e '^$' "$patches/files.txt" | sha256sum --check --quiet) \
    || die "the JUCE in $modules is not the one files.txt names"

  mkdir -p "$repo"
  g init -q -b patches
  copy_originals "$modules" "$patches/files.txt"
  cp "$patches/files.txt" "$repo/files.txt"
  g add -A
  commit -m "$(juce_version "$modules"): the originals the patches are made against"
  g tag juce-base

  local patch name work message
  temporary_folder work
  message="$work/message"
  for patch in "$patches"/*.patch; do
    name="$(basename "$patch" .patch)"
    name="${name#[0-9][0-9]-}"
    patch --batch --forward --fuzz=0 --no-backup-if-mismatch --quiet -p1 -d "$repo" -i "$patch" \
      || die "$patch does not apply"
    [[ -z "$(g ls-files --others --exclude-standard)" ]] || die "$patch makes a file the table does not name"
    # The header is everything before the diff; the message ends in the patch's name.
    sed -n '/^--- a\//q; /^diff --git /q; p' "$patch" > "$message"
    printf 'Patch: %s\n' "$name" >> "$message"
    g add -A
    commit -F "$message"
  done
  echo "$repo: $(g rev-list --count juce-base..patches) patches on juce-base, branch patches"
}

write_series() {
  repo="$1"
  local destination="${2:-$patches}"
  [[ -d "$repo/.git" ]] || die "$repo is no git repository"
  [[ -z "$(g status --porcelain)" ]] || die "$repo has changes not committed"
  [[ ! -d "$repo/.git/rebase-merge" && ! -d "$repo/.git/rebase-apply" ]] || die "$repo is in a rebase"

  local work commits=() commit base="" index=0 name
  temporary_folder work

  while IFS= read -r commit; do
    g cat-file commit "$commit" | sed '1,/^$/d' > "$work/message"
    if tail -n 1 "$work/message" | grep -q '^Patch: [a-z0-9][a-z0-9-]*$'; then
      commits=("$commit" "${commits[@]}")
    else
      base="$commit"
      break
    fi
  done < <(g rev-list --first-parent HEAD)

  [[ -n "$base" ]] || die "$repo has no commit of the originals (one without a \"Patch:\" line)"
  g cat-file -e "$base:files.txt" 2> /dev/null || die "the base commit $base has no files.txt"
  g show "$base:files.txt" > "$work/files.txt"

  for commit in "${commits[@]}"; do
    index=$((index + 1))
    g cat-file commit "$commit" | sed '1,/^$/d' > "$work/message"
    name="$(tail -n 1 "$work/message" | sed 's/^Patch: //')"
    if g diff --name-only "$commit^" "$commit" | grep -qx 'files.txt'; then
      die "$(g log -1 --format='%h %s' "$commit") changes files.txt: a file is added to the table in the base commit"
    fi
    {
      head -n -1 "$work/message"
      g diff --no-color --no-ext-diff --no-textconv --no-renames --no-relative -O/dev/null \
        --diff-algorithm=myers --indent-heuristic --inter-hunk-context=0 -U3 \
        --src-prefix=a/ --dst-prefix=b/ "$commit^" "$commit" \
        | sed -e '/^diff --git /d' -e '/^index [0-9a-f]*\.\.[0-9a-f]*/d'
    } > "$work/$(printf '%02d' "$index")-$name.patch"
  done

  mkdir -p "$destination"
  rm -f "$destination"/*.patch
  cp "$work/files.txt" "$destination/"
  if [[ $index -gt 0 ]]; then
    cp "$work"/*.patch "$destination/"
  fi
  echo "$destination: $index patches written from $repo"
}

new_base() {
  repo="$1"
  local from="$2" table="${3:-}" work file blob tree base
  [[ -d "$repo/.git" ]] || die "$repo is no git repository"
  ! g rev-parse -q --verify juce-base-new > /dev/null || die "$repo has a juce-base-new already"
  temporary_folder work

  if [[ -n "$table" ]]; then
    cp "$table" "$work/paths"
  else
    g show juce-base:files.txt > "$work/paths"
  fi

  # Built in an index of its own: the checked-out branch and its files stay as they are.
  export GIT_INDEX_FILE="$work/index"
  g show juce-base:files.txt | grep '^#' > "$work/files.txt" || true
  while IFS= read -r file; do
    [[ -f "$from/$file" ]] || die "$from/$file is missing (where that JUCE has moved it, give a TABLE)"
    printf '%s  %s\n' "$(sha256sum < "$from/$file" | cut -d' ' -f1)" "$file" >> "$work/files.txt"
    blob="$(perl -pe 's/\r\n/\n/g' "$from/$file" | g hash-object -w --stdin)"
    g update-index --add --cacheinfo "100644,$blob,$file"
  done < <(table_paths "$work/paths")
  g update-index --add --cacheinfo "100644,$(g hash-object -w "$work/files.txt"),files.txt"
  tree="$(g write-tree)"
  unset GIT_INDEX_FILE

  base="$(echo "$(juce_version "$from"): the originals the patches are made against" \
    | GIT_AUTHOR_NAME=juce-patches GIT_AUTHOR_EMAIL=juce-patches@localhost \
      GIT_COMMITTER_NAME=juce-patches GIT_COMMITTER_EMAIL=juce-patches@localhost \
      g commit-tree "$tree" -p juce-base)"
  g tag juce-base-new "$base"
  echo "Now: git -C $repo rebase --onto juce-base-new juce-base patches"
  echo "then: ${0##*/} --write $repo, and OSK_JUCE_PATCHED_VERSION in cmake/JuceWrapperPatches.cmake"
}

check_series() {
  local work
  temporary_folder work
  export_series "$work/repo" > /dev/null
  write_series "$work/repo" "$work/series" > /dev/null
  if diff -ru "$patches" "$work/series"; then
    echo "the series round-trips unchanged ($(find "$work/series" -name '*.patch' | wc -l) patches)"
  else
    die "written back, the series differs from cmake/juce-wrapper-patches/ (above)"
  fi
}

arguments=()
while [[ $# -gt 0 ]]; do
  if [[ "$1" == --modules ]]; then
    [[ $# -ge 2 ]] || usage
    modules="$2"
    shift 2
  else
    arguments+=("$1")
    shift
  fi
done
set -- "${arguments[@]}"
[[ $# -ge 1 ]] || usage
mode="$1"
shift

case "$mode" in
  --export)   [[ $# -eq 1 ]] || usage; export_series "$1" ;;
  --write)    [[ $# -ge 1 && $# -le 2 ]] || usage; write_series "$@" ;;
  --new-base) [[ $# -ge 2 && $# -le 3 ]] || usage; new_base "$@" ;;
  --check)    [[ $# -eq 0 ]] || usage; check_series ;;
  *)          usage ;;
esac
