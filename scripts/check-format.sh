#!/usr/bin/env bash
# Fails, listing them, when C++ files of the tree drift from the project's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(git ls-files -z '*.cc' '*.h')
# One run over every file; each drift is reported as "FILE:LINE:COLUMN: error: ...".
mapfile -t drifting < <(clang-format --dry-run --Werror "${files[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ ${#drifting[@]} -gt 0 ]; then
  echo "These files drift from .clang-format (clang-format -i FILE... mends them):" >&2
  printf '  %s\n' "${drifting[@]}" >&2
  exit 1
fi
echo "clang-format: every C++ file of the tree keeps the project's format"
