#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the repository differs from what clang-format
# writes with the project's .clang-format. `./owl format` formats them all.
set -uo pipefail
format=${1:-clang-format}
cd "$(dirname "$0")/.."
bad=0
while IFS= read -r -d '' file; do
  if ! "$format" --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file"
    bad=1
  fi
done < <(git ls-files -z --cached --others --exclude-standard -- '*.h' '*.cpp')
[ $bad -eq 0 ] || echo "run ./owl format to format them" >&2
exit $bad
